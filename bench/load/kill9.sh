#!/bin/bash
# kill -9 during writes, repeated: a station (tests/store/store_station)
# inserts entries and prints each number once it is committed; it is killed
# at a random moment, and then the file must pass integrity_check and hold
# every number printed.
#
#   bench/load/kill9.sh STORE_STATION [ROUNDS]
set -u
station=${1:?store_station}; rounds=${2:-50}
command -v sqlite3 >/dev/null || { echo "needs sqlite3" >&2; exit 2; }
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
cd "$dir"
unset NOTIVAR_TEST_PASSWORD   # plain files, so sqlite3 can read them
bad=0; committed=0
for ((r = 1; r <= rounds; r++)); do
    "$station" insert 100000 "round$r" > printed.$r 2>/dev/null &
    pid=$!
    sleep "$((RANDOM % 2)).$((RANDOM % 9 + 1))"
    kill -9 "$pid"; wait "$pid" 2>/dev/null
    check=$(sqlite3 Notivar.TPS "PRAGMA integrity_check" 2>&1)
    missing=0
    while read -r n; do
        [ -z "$n" ] && continue
        committed=$((committed + 1))
        [ "$(sqlite3 Notivar.TPS "SELECT count(*) FROM Tivet WHERE recordnumber = $n AND title LIKE 'round$r %'")" = 1 ] || missing=$((missing + 1))
    done < printed.$r
    if [ "$check" != ok ] || [ "$missing" -ne 0 ]; then
        bad=$((bad + 1)); echo "round $r: integrity '$check', missing $missing" >&2
    fi
done
echo "rounds $rounds, committed entries checked $committed, rounds with damage or loss $bad"
