#!/usr/bin/env bash
# A throwaway PostgreSQL primary with a streaming hot standby for the tests,
# listening only on Unix sockets in DIR/sock. Run as an unprivileged user:
# under root (as CI runs) the servers run as "nobody".
#   pg_cluster.sh start DIR | stop DIR | restart DIR | synced DIR | cut DIR
# The suite's primary runs with fsync off; "synced" restarts it with fsync
# and synchronous_commit on, "cut" stops it at once (pg_ctl stop -m
# immediate, as a power cut leaves it) and starts it again synced, and
# "restart" brings it back to the suite's setting.
set -euo pipefail
action=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[[ -x $bin/initdb ]] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

ctl() { # ctl DATA PORT ACTION [pg_ctl options]; FSYNC=on syncs
  local data=$1 port=$2
  shift 2
  as_owner "$bin/pg_ctl" -D "$data" -w -t 60 -l "$data.log" \
    -o "-p $port -k $dir/sock -c listen_addresses= -c fsync=${FSYNC:-off} -c synchronous_commit=on -c max_connections=200" "$@"
}

case $action in
start)
  "$0" stop "$dir" 2>/dev/null || true
  rm -rf "$dir"
  mkdir -p "$dir/sock"
  [[ $(id -u) -eq 0 ]] && chown -R nobody "$dir"
  chmod 700 "$dir"
  as_owner "$bin/initdb" -D "$dir/primary" -U notivar --auth=trust -E UTF8 --locale=C.UTF-8 -N >"$dir/initdb.log"
  ctl "$dir/primary" 5432 start >/dev/null
  as_owner "$bin/psql" -h "$dir/sock" -p 5432 -U notivar -d postgres -qc 'CREATE DATABASE notivar' >/dev/null
  as_owner "$bin/pg_basebackup" -h "$dir/sock" -p 5432 -U notivar -D "$dir/standby" -R -X stream -c fast --no-sync
  ctl "$dir/standby" 5433 start >/dev/null
  # The standby answers once it has replayed the database made above.
  for _ in $(seq 100); do
    as_owner "$bin/psql" -h "$dir/sock" -p 5433 -U notivar -d notivar -qtAc 'SELECT 1' >/dev/null 2>&1 && exit 0
    sleep 0.1
  done
  echo "the standby did not come up" >&2; exit 1
  ;;
stop)
  for d in standby primary; do
    [[ -d $dir/$d ]] && ctl "$dir/$d" 0 stop -m immediate >/dev/null 2>&1 || true
  done
  rm -rf "$dir"
  ;;
restart)
  ctl "$dir/primary" 5432 restart -m fast >/dev/null
  ;;
synced)
  FSYNC=on ctl "$dir/primary" 5432 restart -m fast >/dev/null
  ;;
cut)
  ctl "$dir/primary" 5432 stop -m immediate >/dev/null
  FSYNC=on ctl "$dir/primary" 5432 start >/dev/null
  ;;
*)
  echo "usage: $0 start|stop|restart|synced|cut DIR" >&2; exit 2
  ;;
esac
