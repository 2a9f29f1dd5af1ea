#!/usr/bin/env bash
# Builds both Debian packages from the build tree, unpacks them into a scratch root and runs the
# installed program on the installed bench, with nothing of the build tree in reach. Then lintian:
# no errors.
#   installed_packages_test.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

echo "== packages"
if ! cpack --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack could not make the packages"
fi
panel_deb=$(ls "$scratch"/out/varden-control-panel_*.deb)
bench_deb=$(ls "$scratch"/out/varden-simulated-bench_*.deb)
dpkg-deb -I "$panel_deb" control
dpkg-deb -I "$bench_deb" control

version=$(dpkg-deb -f "$panel_deb" Version)
project_version=$(sed -n 's/^project(VardenControlPanel VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")
[ "$version" = "$project_version" ] || fail "package version $version, CMakeLists.txt $project_version"
dpkg-deb -f "$panel_deb" Depends | grep -q 'libqt6widgets6' ||
    fail "the panel's dependencies were not taken from its libraries"

echo "== installed"
root="$scratch/root"
dpkg -x "$panel_deb" "$root"
dpkg -x "$bench_deb" "$root"
for path in usr/bin/VardenControlPanel usr/share/applications/varden-control-panel.desktop \
    usr/share/icons/hicolor/48x48/apps/varden-control-panel.png \
    usr/share/man/man1/VardenControlPanel.1.gz usr/share/doc/varden-control-panel/copyright \
    "usr/lib/varden-control-panel/Orvane ovata.dll" usr/lib/varden-control-panel/VardenComm.dll \
    usr/lib/varden-control-panel/Tarsa-Comm.dll usr/bin/varden-bench \
    usr/share/man/man1/varden-bench.1.gz; do
    [ -e "$root/$path" ] || fail "$path is not in the packages"
done
exe="$root/usr/bin/VardenControlPanel"

# The program's own environment: no library path into the build tree, folders of its own.
home="$scratch/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
printf '[lamp 0]\nfeedback = yes\n' >"$scratch/bench.ini"
run=(env -u LD_LIBRARY_PATH HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
    XDG_RUNTIME_DIR="$home/runtime" VARDEN_BENCH_FILE="$scratch/bench.ini" QT_QPA_PLATFORM=offscreen)

reported=$("${run[@]}" "$exe" --version)
echo "$reported"
case "$reported" in *"$version"*) ;; *) fail "--version says '$reported', the package $version" ;; esac

# Binds the installed bench, ticks, records and ends with status 0.
"${run[@]}" "$exe" record --duration 2s --interval 1s --output "$scratch/record.csv" ||
    fail "the installed program could not record on the installed bench"
[ "$(wc -l <"$scratch/record.csv")" -ge 3 ] || fail "the recording holds too few lines"

# The window: opens on the bench, runs a few seconds and closes cleanly on SIGTERM.
"${run[@]}" "$exe" >"$scratch/window.log" 2>&1 &
window=$!
sleep 2
kill -0 "$window" 2>/dev/null || { cat "$scratch/window.log" >&2; fail "the window ended by itself"; }
# The installed varden-bench steers the installed window's bench once it listens, and refuses a
# unit the bench does not have.
for _ in $(seq 200); do
    [ -S "$home/runtime/varden-bench-$window.sock" ] && break
    sleep 0.1
done
steered=$("${run[@]}" "$root/usr/bin/varden-bench" --pid "$window" set lamp 0 iris 35) ||
    fail "varden-bench could not steer the window's bench"
[ "$steered" = "lamp 0: iris = 35" ] || fail "varden-bench answered '$steered'"
status=0
"${run[@]}" "$root/usr/bin/varden-bench" detach lamp 9 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "varden-bench took a unit the bench does not have (status $status)"
kill -TERM "$window"
status=0
wait "$window" || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/window.log" >&2; fail "the window ended with status $status"; }

# The panel alone finds no driver beside itself and looks further: with none anywhere it refuses
# to run, with drivers in a library folder it uses those (the build's bench standing in for the
# instruments' own libraries).
alone="$scratch/alone"
dpkg -x "$panel_deb" "$alone"
if "${run[@]}" "$alone/usr/bin/VardenControlPanel" record --duration 1s --interval 1s \
    --output "$scratch/a.csv" \
    2>"$scratch/alone.log"; then
    fail "the panel alone recorded without any driver library"
fi
"${run[@]}" LD_LIBRARY_PATH="$build_dir/bin" "$alone/usr/bin/VardenControlPanel" record \
    --duration 1s --interval 1s --output "$scratch/b.csv" ||
    fail "the panel alone did not use the driver libraries of LD_LIBRARY_PATH"

echo "== lintian"
if command -v lintian >/dev/null; then
    lintian_out=$(lintian --no-tag-display-limit "$panel_deb" "$bench_deb" 2>&1 || true)
    echo "$lintian_out"
    if echo "$lintian_out" | grep -q '^E:'; then
        fail "lintian reports errors"
    fi
else
    fail "lintian is not installed (./dev installs it)"
fi
echo "packages made, installed and run"
