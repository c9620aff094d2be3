#!/bin/bash
# Several notivar-gen stations at once in one empty folder on a machine whose
# every core is busy several times over, repeated; prints per run the entries
# lost, the stations that failed, the blank rows left, the categories and
# systems made, the longest wait for the write lock in any station and the
# run's throughput.
#
#   bench/load/stations.sh GENERATOR STATIONS ENTRIES [BUSY_PER_CORE] [RUNS]
#
# The files are written unenciphered so that the system's sqlite3 can count
# them. Needs sqlite3 (Debian sqlite3).
set -u
gen=${1:?generator}; stations=${2:?stations}; entries=${3:?entries}
busy=${4:-3}; runs=${5:-3}
command -v sqlite3 >/dev/null || { echo "needs sqlite3" >&2; exit 2; }
work=$(mktemp -d)
hogs=()
stop_hogs() { for p in "${hogs[@]}"; do kill "$p" 2>/dev/null; done; hogs=(); }
trap 'stop_hogs; rm -rf "$work"' EXIT
unset NOTIVAR_OWNER_PASSWORD_FILE
export XDG_CONFIG_HOME=$work/config   # no owner password: plain files

for ((i = 0; i < busy * $(nproc); i++)); do yes >/dev/null & hogs+=($!); done
printf 'run lost failed blank categories systems longest_wait_ms entries_per_s\n'
for ((run = 1; run <= runs; run++)); do
    dir=$work/run$run; mkdir -p "$dir"
    start=$(date +%s.%N)
    pids=()
    for ((s = 0; s < stations; s++)); do
        (cd "$dir" && NOTIVAR_LOCK_STATS=1 exec "$gen" --entries "$entries" 2>"$dir/station$s.err") &
        pids+=($!)
    done
    failed=0
    for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
    end=$(date +%s.%N)
    q() { sqlite3 "$dir/Notivar.TPS" "$1" 2>/dev/null || echo '?'; }
    stored=$(q "SELECT count(*) FROM Tivet WHERE trim(title) <> ''")
    blank=$(q "SELECT count(*) FROM Tivet WHERE trim(title) = ''")
    cats=$(q "SELECT count(*) FROM Category")
    systems=$(q "SELECT count(*) FROM OpSys")
    longest=$(cat "$dir"/station*.err | sed -n 's/.*longest_us \([0-9]*\).*/\1/p' | sort -n | tail -1)
    lost=$((stations * entries - stored))
    printf '%d %d %d %d %s %s %.1f %.0f\n' "$run" "$lost" "$failed" "$blank" "$cats" "$systems" \
        "$(echo "${longest:-0} / 1000" | bc -l)" "$(echo "$stored / ($end - $start)" | bc -l)"
    grep -h -v '^lock waits' "$dir"/station*.err | sort | uniq -c | sort -rn | head -3 >&2
done
