#!/bin/sh
# Runs a Windows program of the cross build under Wine, headless, in a Wine prefix of the build
# tree's own (created on first use), so nothing of the user's own Wine set-up is read or changed.
#   run-under-wine.sh PREFIX-FOLDER PROGRAM.exe [ARGUMENTS...]
set -eu
prefix=$1
shift
wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || { [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64; }
[ -n "$wine" ] || { echo "run-under-wine.sh: Wine is not installed (package wine64)" >&2; exit 127; }
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# No window of Wine's own: no Mono or Gecko installer prompt, no display needed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# Tests run in parallel: the first one creates the prefix, the others wait for it.
mkdir -p "$prefix"
flock "$prefix/.created.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || "$1" wineboot -i >/dev/null 2>&1' sh "$wine"

exec "$wine" "$@"
