#!/bin/sh
# Screenshots of the panel with a facility database, on an X server such as Xvfb:
#   Xvfb :98 -screen 0 1280x900x24 &
#   DISPLAY=:98 pg_virtualenv -t tests/facility/facility_screenshots.sh build/bin docs/screenshots
# Half a year of two fading lamps (1 % a week, runs dated from 2026-01-01) is sent with `sync`;
# the panel then opens "Facility History..." from its File menu. A second computer's panel,
# started while the server is down, shows its runs waiting.
set -e
BIN=$(realpath "${1:-build/bin}")
OUT=$(realpath "${2:-docs/screenshots}")
S=$(mktemp -d)
trap 'rm -rf "$S"' EXIT
export XDG_RUNTIME_DIR=$S/run VARDEN_FACILITY_DB=dbname=facility_shots
mkdir -p "$S/run" && chmod 700 "$S/run"
printf '[lamp 0]\nfeedback = yes\n[meter 0]\n' > "$S/bench.ini"
export VARDEN_BENCH_FILE=$S/bench.ini

# One computer's profile, data folder and store of fading lamps.
computer() {
    export XDG_CONFIG_HOME=$S/$1/config XDG_DATA_HOME=$S/$1/data
    store=$XDG_DATA_HOME/Osterlin/VardenControlPanel/measurements.sqlite
    mkdir -p "$(dirname "$store")"
    QT_QPA_PLATFORM=offscreen "$BIN/fading_lamp_window" "$store" --write-only
}

createdb facility_shots
computer first
"$BIN/VardenControlPanel" sync
"$BIN/VardenControlPanel" & panel=$!
sleep 5
xdotool key alt+f
sleep 1
import -window root -crop 370x340+445+241 +repage "$OUT/facility_file_menu.png"
# From the first entry up past Exit to "Facility History...".
xdotool key Up Up Return
sleep 4
import -window root -crop 900x640+0+0 +repage "$OUT/facility_history_from_database.png"
kill $panel
wait $panel || true

pg_ctlcluster "$PGVERSION" regress stop -m fast
computer second
"$BIN/VardenControlPanel" & panel=$!
sleep 6
import -window root -crop 370x414+445+241 +repage "$OUT/facility_runs_waiting.png"
kill $panel
wait $panel || true
pg_ctlcluster "$PGVERSION" regress start
