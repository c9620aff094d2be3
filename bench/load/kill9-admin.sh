#!/bin/bash
# kill -9 during notivar-admin's import, backup, rebuild, first build of the
# search index and export, repeated: each round starts from the same
# enciphered pair of files, kills the command at a random moment and prints
# what is left, what `check` says about it, what the same command run again
# answers and what is left after that. For import, also how many entries the
# files hold after the kill and after the run again: the import is all or
# none, so only the count before it or that count plus the whole file.
#
#   bench/load/kill9-admin.sh NOTIVAR_ADMIN NOTIVAR_GEN STORE_STATION [ROUNDS] [ENTRIES] [COMMANDS]
#
# COMMANDS is any of "import backup rebuild index export" (all by default).
# One line a round, then a tally per command of the distinct outcomes.
set -u
admin=${1:?notivar-admin}; gen=${2:?notivar-gen}; station=${3:?store_station}
rounds=${4:-20}; entries=${5:-60000}; commands=${6:-import backup rebuild index export}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
# The tally reads what `check` says: in English, whatever the desktop's language.
unset LANGUAGE LC_MESSAGES; export LC_ALL=C.UTF-8
printf 'kill9 pw\n' > "$work/owner-password"; chmod 600 "$work/owner-password"
export NOTIVAR_OWNER_PASSWORD_FILE=$work/owner-password

# The files every round starts from: entries in both files, no search index.
mkdir -p "$work/template"
(cd "$work/template" && "$gen" --entries "$entries" --bulk --seed 7 >/dev/null &&
    NOTIVAR_TEST_PASSWORD="kill9 pw" "$station" updates $((entries / 200))) || exit 2
# The file the import rounds add: a third as many other entries, as CSV.
mkdir -p "$work/source"
(cd "$work/source" && "$gen" --entries $((entries / 3)) --bulk --seed 8 >/dev/null) || exit 2
"$admin" --data-dir "$work/source" export --output "$work/import.csv" || exit 2
rm -rf "$work/source"

# How many entries the files in a folder hold.
count() {
    "$admin" --data-dir "$1" export --format json 2>/dev/null | grep -c '^  {'
}

# Everything in a folder but the two record files and their lock files (which
# every station keeps there), as "name(size)"; "-" when there is nothing else.
left() {
    local out=() f
    for f in "$1"/* "$1"/.[!.]*; do
        [ -e "$f" ] || continue
        case ${f##*/} in Notivar.TPS | UpDate.TPS | Notivar.TPS.lock | UpDate.TPS.lock) continue ;; esac
        out+=("${f##*/}($(stat -c %s "$f"))")
    done
    [ ${#out[@]} -eq 0 ] && echo - || echo "${out[*]}"
}
# The files of a backup folder but the lock files `check` makes there.
listed() {
    local out=() f
    for f in "$1"/* "$1"/.[!.]*; do
        [ -e "$f" ] || continue
        case ${f##*/} in Notivar.TPS.lock | UpDate.TPS.lock) continue ;; esac
        out+=("${f##*/}")
    done
    [ ${#out[@]} -eq 0 ] && echo - || echo "${out[*]}"
}
# What `check` says about leftovers and the index: its exit code and its
# lines on them, shortened.
checked() {
    local out rc
    out=$("$admin" --data-dir "$1" check 2>&1); rc=$?
    printf 'exit %s: %s' "$rc" "$(grep -Ei 'search index|left|rebuild|backup|part|DAMAGED|incomplete' <<<"$out" |
        sed 's/^ *//; s/ (.*//' | sort -u | tr '\n' ';' | cut -c1-160)"
}
# How long one uninterrupted run takes, in ms, to pick kill moments in.
timed() {
    local start end
    start=$(date +%s%N); "$@" >/dev/null 2>&1; end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

declare -A tally
for cmd in $commands; do
    rm -rf "$work/probe"; cp -a "$work/template" "$work/probe"
    case $cmd in
    import) span=$(timed "$admin" --data-dir "$work/probe" import "$work/import.csv") ;;
    backup) span=$(timed "$admin" --data-dir "$work/probe" backup "$work/probe-copy") ;;
    rebuild) span=$(timed "$admin" --data-dir "$work/probe" rebuild) ;;
    index) span=$(timed "$admin" --data-dir "$work/probe" search printer) ;;
    export) span=$(timed "$admin" --data-dir "$work/probe" export --output "$work/probe/out.csv") ;;
    esac
    [ "$cmd" = import ] && base=$(count "$work/template") && whole=$(($(count "$work/probe") - base)) &&
        echo "== import: $base entries before, the file adds $whole"
    rm -rf "$work/probe-copy"
    echo "== $cmd: an uninterrupted run takes $span ms; $rounds rounds killed within it"
    for ((r = 1; r <= rounds; r++)); do
        dir=$work/$cmd$r; rm -rf "$dir" "$dir-copy"; cp -a "$work/template" "$dir"
        case $cmd in
        import) run=("$admin" --data-dir "$dir" import "$work/import.csv") ;;
        backup) run=("$admin" --data-dir "$dir" backup "$dir-copy") ;;
        rebuild) run=("$admin" --data-dir "$dir" rebuild) ;;
        index) run=("$admin" --data-dir "$dir" search printer) ;;
        export) run=("$admin" --data-dir "$dir" export --output "$dir/out.csv") ;;
        esac
        "${run[@]}" >/dev/null 2>&1 &
        pid=$!
        at=$((RANDOM * span / 32768))
        sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
        kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        if [ "$cmd" = backup ]; then
            before=$(listed "$dir-copy")
            said=$(checked "$dir-copy")
        else
            before=$(left "$dir")
            said=$(checked "$dir")
        fi
        # As base+N: the entries added, in wholes of the import file.
        added() { local n; n=$(($(count "$1") - base)); [ "$n" -eq 0 ] && echo base ||
            { [ $((n % whole)) -eq 0 ] && echo "base+$((n / whole))x" || echo "base+$n(PART)"; }; }
        [ "$cmd" = import ] && before="$before entries $(added "$dir")"
        [ "$cmd" = export ] && [ -e "$dir/out.csv" ] &&
            before="$before (out.csv has $(sed -n '$=' "$dir/out.csv") lines)"
        "${run[@]}" >"$work/again.out" 2>&1; again=$?
        again_text=$(head -c 120 "$work/again.out" | tr '\n' ' ')
        if [ "$cmd" = backup ]; then
            after=$(listed "$dir-copy")
        else
            after=$(left "$dir")
            said_after=$(checked "$dir")
        fi
        [ "$cmd" = import ] && after="$after entries $(added "$dir")"
        echo "round $r: killed at ${at} ms | left: $before | check $said | again: exit $again${again:+ }$([ "$again" -ne 0 ] && echo "($again_text)") | left after: $after${said_after:+ | check after $said_after}"
        # Sizes, index marks and the random part of names differ from round to
        # round: the tally counts what is left, not how much.
        key=$(sed 's/([0-9]*)//g; s/ has [0-9]* lines/ has N lines/; s/entry [0-9]* of/entry N of/g;
            s/\.[0-9a-f]\{8\}\.part/.X.part/g' <<<"left: $before | check $said | again exit $again | after: $after")
        tally[$cmd|$key]=$((${tally[$cmd|$key]:-0} + 1))
        said_after=
        rm -rf "$dir" "$dir-copy"
    done
done
echo "== tally (rounds: outcome)"
for k in "${!tally[@]}"; do echo "${tally[$k]}: $k"; done | sort -t'|' -k1,1 -k2
