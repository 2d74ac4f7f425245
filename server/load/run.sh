#!/usr/bin/env bash
# ./dev server-load [SECONDS] [PLAYERS]: vesper-server on SQLite, then on a PostgreSQL cluster of
# its own, each under PLAYERS simulated players for SECONDS, all on loopback. Prints the figures.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
players=${3:-500}
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
server_pid=""
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as=""
[ "$(id -u)" -eq 0 ] && as="runuser -u postgres --"
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -d "$tmp/pg" ] && $as "$pg_bin/pg_ctl" -D "$tmp/pg" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# A hard clear of stage 1 for the players to submit: the game saves it as BestRun01.
XDG_CONFIG_HOME="$tmp/cfg" XDG_STATE_HOME="$tmp/state" XDG_CACHE_HOME="$tmp/cache" \
  "$build/vesper" --headless --scene Stage1 --difficulty 3 \
  --input "$root/tests/fixtures/stage1_d3.txt" --data-dir "$tmp/game" --player p1 >/dev/null 2>&1
run="$tmp/game/p1/BestRun01"
[ -s "$run" ] || { echo "server-load: the stage 1 clear saved no recording" >&2; exit 1; }

load() {
  local db=$1 label=$2 port
  port=$(free_port)
  XDG_CACHE_HOME="$tmp/cache" "$build/vesper-server" --listen "127.0.0.1:$port" --db "$db" \
    --assets "$root/assets" --rate 1000000 --quiet &
  server_pid=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/v1/boards/vesper_best_time_stage_1" && break
    sleep 0.1
  done
  echo "## $label: $players players, $seconds s, $(nproc) cores"
  echo
  "$build/vesper-server-load" --port "$port" --players "$players" --seconds "$seconds" --run "$run" ||
    status=1
  echo
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

status=0
load "sqlite:$tmp/server.db" "SQLite"

if [ -n "$pg_bin" ]; then
  mkdir -p "$tmp/pg" && chmod 777 "$tmp" && [ -n "$as" ] && chown postgres: "$tmp/pg"
  $as "$pg_bin/initdb" -D "$tmp/pg" -A trust -U vesper >/dev/null
  pg_port=$(free_port)
  $as "$pg_bin/pg_ctl" -D "$tmp/pg" -l "$tmp/pg/log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $tmp/pg -c max_connections=300" start >/dev/null
  load "postgresql://vesper@127.0.0.1:$pg_port/postgres" "PostgreSQL"
fi
exit $status
