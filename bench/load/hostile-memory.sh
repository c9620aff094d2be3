#!/bin/bash
# Peak memory of `notivar-admin import --dry-run` on hostile files: one field,
# name or line of SIZE_MB megabytes each (300 by default), beside the same
# program on a two-entry file and beside `wc -c` reading the same bytes. Prints
# one line a file: its kind, the peak resident size (/usr/bin/time -f %M, kB),
# the exit status and the length and start of what the program said.
#
#   bench/load/hostile-memory.sh NOTIVAR_ADMIN [SIZE_MB]
set -u
admin=${1:?notivar-admin}; mb=${2:-300}
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time" >&2; exit 2; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
mkdir -p "$work/data"

python3 - "$work" "$mb" <<'EOF'
import sys
work, n = sys.argv[1], int(sys.argv[2]) * 1024 * 1024
def write(name, *parts):
    with open(f"{work}/{name}", "wb") as f:
        for p in parts:
            f.write(p)
write("small.csv", b'title,description\n"a","b"\n"c","d"\n')
write("csv-header-name.csv", b"title,", b"x" * n, b'\n"t","d"\n')
write("csv-quoted-field.csv", b'title,description\n"', b"y" * n, b'",d\n')
write("csv-bare-field.csv", b"title,description\n", b"w" * n, b",d\n")
write("csv-long-line.csv", b"title,description\n", b"a," * (n // 2), b"\n")
write("json-title.json", b'[{"title": "', b"z" * n, b'", "description": "d"}]\n')
write("json-member-name.json", b'[{"', b"k" * n, b'": "v"}]\n')
EOF

peak() { # prints "peak_kB exit"
    /usr/bin/time -f '%M %x' -o "$work/time" "$@" >"$work/out" 2>&1
    tail -n 1 "$work/time" # after "Command exited with non-zero status", if any
}
printf '%-22s %10s %5s %8s  %s\n' file peak_kB exit said_B "start of what was said"
for f in small.csv csv-header-name.csv csv-quoted-field.csv csv-bare-field.csv \
    csv-long-line.csv json-title.json json-member-name.json; do
    read -r kb rc < <(peak "$admin" --data-dir "$work/data" import --dry-run "$work/$f")
    said=$(wc -c <"$work/out")
    printf '%-22s %10s %5s %8s  %s\n' "$f" "$kb" "$rc" "$said" \
        "$(tr '\n' ' ' <"$work/out" | cut -c1-110)"
done
read -r kb rc < <(peak wc -c "$work/csv-quoted-field.csv")
printf '%-22s %10s %5s %8s  %s\n' "(wc -c, same bytes)" "$kb" "$rc" - -
