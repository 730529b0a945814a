#!/usr/bin/env bash
# Loads the engine's /health and an nginx answering the same body with wrk, one after the
# other on loopback, and prints both rates, their ratio and the engine's memory.
#   bench/http/health_vs_nginx.sh [engine-binary] [seconds] [connections] [layout]
# Layouts: "half" pins wrk (one thread per core) to the first half of the cores and the server
# to the other half, nginx with one worker per core of its half; "shared" lets wrk (one thread
# per core) and the server share every core.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
engine=${1:-$root/build-release/engine/tolvara_fiscal_documents_engine}
seconds=${2:-10}
connections=${3:-64}
layout=${4:-half}
cores=$(nproc)

case $layout in
  half)
    half=$((cores / 2))
    wrk_cpus=0-$((half - 1)) server_cpus=$half-$((cores - 1)) threads=$half workers=$((cores - half)) ;;
  shared)
    wrk_cpus=0-$((cores - 1)) server_cpus=$wrk_cpus threads=$cores workers=$cores ;;
  *) echo "layout: half or shared" >&2; exit 2 ;;
esac

if [ ! -x "$engine" ]; then
  "$root/scripts/setup"
  "$root/scripts/build" Release "$root/build-release" -DFISCAL_BUILD_TESTS=OFF -DFISCAL_BUILD_BENCH=OFF
fi
for tool in wrk nginx taskset; do command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup)"; exit 1; }; done

work=$(mktemp -d)
cleanup() { kill "${engine_pid:-}" "${nginx_pid:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
rate_of() { awk '/Requests\/sec/ {print $2}' "$1"; }

engine_port=$(free_port)
FISCAL_DOCUMENTS_ENGINE_ADDR=127.0.0.1:$engine_port FISCAL_DOCUMENTS_AUTO_DISABLED=1 \
  taskset -c "$server_cpus" "$engine" 2>"$work/engine.log" &
engine_pid=$!
nginx_port=$(free_port)
sed -e "s|@DIR@|$work|g" -e "s|@PORT@|$nginx_port|g" -e "s|@WORKERS@|$workers|g" \
  "$here/nginx.conf.in" >"$work/nginx.conf"
taskset -c "$server_cpus" nginx -c "$work/nginx.conf" &
nginx_pid=$!
sleep 1
curl -fsS --noproxy '*' "http://127.0.0.1:$engine_port/health" >/dev/null
curl -fsS --noproxy '*' "http://127.0.0.1:$nginx_port/health" >/dev/null

load() { taskset -c "$wrk_cpus" wrk -t"$threads" -c"$connections" -d"${seconds}s" "$1"; }
idle_rss=$(rss_kib "$engine_pid")
load "http://127.0.0.1:$engine_port/health" >"$work/engine.wrk" &
wrk_pid=$!
sleep $((seconds / 2))
loaded_rss=$(rss_kib "$engine_pid")
wait "$wrk_pid"
load "http://127.0.0.1:$nginx_port/health" >"$work/nginx.wrk"

engine_rate=$(rate_of "$work/engine.wrk")
nginx_rate=$(rate_of "$work/nginx.wrk")
echo "layout $layout: wrk $threads threads on cpus $wrk_cpus, servers on cpus $server_cpus, $connections connections, ${seconds}s each"
echo "engine /health: $engine_rate requests/s"
echo "nginx  /health: $nginx_rate requests/s"
awk -v e="$engine_rate" -v n="$nginx_rate" 'BEGIN { printf "ratio engine/nginx: %.2f\n", e / n }'
echo "engine RSS: idle ${idle_rss} KiB, under load ${loaded_rss} KiB"
