#!/usr/bin/env bash
# The reference service under load: simulated players (tools/service_load) sign up, post
# endless-track scores and read boards against a tarvenza-server kept in SQLite, then in
# PostgreSQL (a temporary cluster of this script's own), then in PostgreSQL behind two service
# processes at once. Then, for each backend, a service killed with SIGKILL in the middle of a
# load is started again on the same data, and every score it acknowledged before the kill must
# still be on its boards.
#
#   tools/service_load.sh [--server BINARY] [--tool BINARY] [--clients N] [--seconds T]
#
# Exits 0 when every run passed (PostgreSQL runs are skipped, with a line saying why, when its
# server cannot start), 1 when one failed, 2 on a bad command line.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
server="$here/build/tarvenza-server"
tool="$here/build/service_load"
clients=200
seconds=60
while (($#)); do
  case $1 in
    --server) server=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    --clients) clients=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "service_load: unknown argument $1" >&2; exit 2 ;;
  esac
done
for program in "$server" "$tool"; do
  [[ -x $program ]] || { echo "service_load: no program at $program" >&2; exit 2; }
done

# Every player signs up and makes a friend from the one loopback address.
LIMITS=(--limit=signup=1000000/3600 --limit=friend_requests=1000000/3600)
PG_BIN=/usr/lib/postgresql/15/bin
# A service or a tool that has not answered within this long has stalled.
START_TIMEOUT=30

work=$(mktemp -d)
pg_dir=""
pg_as=()
service_pids=()
failed=0

cleanup() {
  local pid
  for pid in "${service_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  if [[ -n $pg_dir ]]; then
    "${pg_as[@]}" "$PG_BIN/pg_ctl" -D "$pg_dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$pg_dir"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "service_load: $clients clients, $seconds s a run; load average $(cut -d' ' -f1-3 /proc/loadavg)"

# wait_for_line FILE PATTERN PID: waits until FILE holds a line matching PATTERN, or PID ends.
wait_for_line() {
  local i
  for ((i = 0; i < START_TIMEOUT * 10; i++)); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# start_service LOG DATA_DIR [DATABASE]: one more service process; sets url, ca and pid.
start_service() {
  local log=$1 data=$2 database=${3:-}
  local args=(--data-dir="$data" --port=0 "${LIMITS[@]}")
  [[ -z $database ]] || args+=(--database="$database")
  "$server" "${args[@]}" >"$log" 2>&1 &
  pid=$!
  service_pids+=("$pid")
  if ! wait_for_line "$log" '^SERVER listening on ' "$pid"; then
    echo "service_load: the service did not start:"
    cat "$log"
    return 1
  fi
  url=$(sed -n 's/^SERVER listening on //p' "$log" | head -n1)
  ca=$(sed -n 's/^SERVER clients trust //p' "$log" | head -n1)
}

stop_services() {
  local pid
  for pid in "${service_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  service_pids=()
}

# load_run NAME PROCESSES [DATABASE]: the service (PROCESSES of them on one database) under
# the whole load.
load_run() {
  local name=$1 processes=$2 database=${3:-} urls=() i status=0
  echo "service_load: == $name =="
  for ((i = 0; i < processes; i++)); do
    start_service "$work/$name.$i.log" "$work/$name" "$database" || { failed=1; return; }
    urls+=("$url")
  done
  "$tool" --url="$(IFS=,; echo "${urls[*]}")" --ca="$ca" --clients="$clients" \
    --seconds="$seconds" || status=$?
  stop_services
  ((status == 0)) || { echo "service_load: $name FAILED"; failed=1; }
}

# kill_run NAME [DATABASE]: a service killed with SIGKILL half-way through a load, started
# again on the same data; every score acknowledged before the kill must be there.
kill_run() {
  local name=$1 database=${2:-} out=$work/$1.out tool_pid status=0
  echo "service_load: == $name =="
  start_service "$work/$name.log" "$work/$name" "$database" || { failed=1; return; }
  local victim=$pid
  "$tool" --url="$url" --ca="$ca" --clients="$clients" --seconds="$seconds" \
    --ledger="$work/$name.ledger" >"$out" 2>&1 &
  tool_pid=$!
  if ! wait_for_line "$out" '^LOAD loop started' "$tool_pid"; then
    cat "$out"
    echo "service_load: $name FAILED: the load did not start"
    failed=1
    return
  fi
  sleep "$(awk "BEGIN { print $seconds / 2 }")"
  kill -9 "$victim"
  wait "$victim" 2>/dev/null || true
  echo "service_load: killed the service with SIGKILL mid-load"
  kill -INT "$tool_pid" 2>/dev/null || true
  wait "$tool_pid" || status=$?
  cat "$out"
  service_pids=()
  if ((status != 0)); then
    echo "service_load: $name FAILED: the load before the kill"
    failed=1
    return
  fi
  start_service "$work/$name.again.log" "$work/$name" "$database" || { failed=1; return; }
  echo "service_load: started again on the same data"
  "$tool" --url="$url" --ca="$ca" --check="$work/$name.ledger" || status=$?
  stop_services
  ((status == 0)) || { echo "service_load: $name FAILED"; failed=1; }
}

# start_postgres: a temporary cluster on a Unix socket of its own; false (saying why) when it
# cannot start. PostgreSQL refuses to run as root, so as root it runs as nobody.
start_postgres() {
  if [[ ! -x $PG_BIN/initdb ]]; then
    echo "service_load: PostgreSQL skipped: no PostgreSQL server programs in $PG_BIN"
    return 1
  fi
  pg_dir=$(mktemp -d)
  if ((EUID == 0)); then
    chown nobody "$pg_dir"
    pg_as=(runuser -u nobody --)
  fi
  if ! "${pg_as[@]}" "$PG_BIN/initdb" -D "$pg_dir/data" -A trust -U tarvenza -E UTF8 \
      --locale=C --no-sync >"$work/initdb.log" 2>&1 ||
     ! "${pg_as[@]}" "$PG_BIN/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
      -o "-k $pg_dir -c listen_addresses= -F" start >/dev/null 2>&1; then
    echo "service_load: PostgreSQL skipped: the temporary cluster did not start"
    cat "$work/initdb.log" "$pg_dir/server.log" 2>/dev/null | tail -n 5
    return 1
  fi
}

# fresh_database NAME: a new database of the cluster, as the service's --database takes it.
fresh_database() {
  "$PG_BIN/createdb" -h "$pg_dir" -U tarvenza "$1" || return 1
  database="postgresql:///$1?host=$pg_dir&user=tarvenza"
}

load_run sqlite 1
kill_run sqlite-kill
if start_postgres; then
  fresh_database load && load_run postgres 1 "$database"
  fresh_database load_shared && load_run postgres-2-processes 2 "$database"
  fresh_database load_kill && kill_run postgres-kill "$database"
fi
if ((failed)); then
  echo "service_load: FAILED"
  exit 1
fi
echo "service_load: PASSED"
