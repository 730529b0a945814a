#!/usr/bin/env bash
# Loads the engine's /health and an nginx answering the same body with wrk on loopback, and
# prints both rates, their ratio, the CPU each spends per request and the engine's memory.
#   bench/http/health_vs_nginx.sh [engine-binary] [seconds] [connections] [layout] [pairs]
# The time is cut into `pairs` slices per server, taken in turns (engine first, then nginx
# first), so that a change of the machine's load falls on both alike; the ratio printed is the
# median of the pairs' ratios, the rates the medians of the slices.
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
pairs=${5:-5}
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
  "$root/scripts/build" Release "$root/build-release" -DTOLVARA_BUILD_APP=OFF -DFISCAL_BUILD_TESTS=OFF \
    -DFISCAL_BUILD_BENCH=OFF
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

load() { taskset -c "$wrk_cpus" wrk -t"$threads" -c"$connections" -d"${slice}s" "$1"; }
# CPU seconds (user + system) of a process and its children, e.g. nginx's workers.
cpu_ticks() {
  local total=0 pid
  for pid in "$1" $(pgrep -P "$1" || true); do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat")))
  done
  echo "$total"
}
slice=$(awk -v s="$seconds" -v p="$pairs" 'BEGIN { v = int(s / p); print (v < 2 ? 2 : v) }')
tick=$(getconf CLK_TCK)
idle_rss=$(rss_kib "$engine_pid")
loaded_rss=0
: >"$work/slices"
run_slice() {  # name pid url
  local before after
  before=$(cpu_ticks "$2")
  load "$3" >"$work/$1.wrk" &
  local wrk_pid=$!
  if [ "$1" = engine ]; then
    sleep $((slice / 2))
    local rss
    rss=$(rss_kib "$engine_pid")
    [ "$rss" -gt "$loaded_rss" ] && loaded_rss=$rss
  fi
  wait "$wrk_pid"
  after=$(cpu_ticks "$2")
  local rate requests
  rate=$(rate_of "$work/$1.wrk")
  requests=$(awk '/requests in/ {print $1}' "$work/$1.wrk")
  echo "$1 $rate $(awk -v t=$((after - before)) -v k="$tick" -v r="$requests" 'BEGIN { printf "%.2f", t / k * 1e6 / r }')" >>"$work/slices"
}
for ((i = 0; i < pairs; i++)); do
  if ((i % 2 == 0)); then
    run_slice engine "$engine_pid" "http://127.0.0.1:$engine_port/health"
    run_slice nginx "$nginx_pid" "http://127.0.0.1:$nginx_port/health"
  else
    run_slice nginx "$nginx_pid" "http://127.0.0.1:$nginx_port/health"
    run_slice engine "$engine_pid" "http://127.0.0.1:$engine_port/health"
  fi
done

echo "layout $layout: wrk $threads threads on cpus $wrk_cpus, servers on cpus $server_cpus, $connections connections, $pairs pairs of ${slice}s slices taken in turns"
python3 - "$work/slices" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
engine = [(float(r[1]), float(r[2])) for r in rows if r[0] == "engine"]
nginx = [(float(r[1]), float(r[2])) for r in rows if r[0] == "nginx"]
ratios = [e[0] / n[0] for e, n in zip(engine, nginx)]
print(f"engine /health: {statistics.median(e[0] for e in engine):.2f} requests/s")
print(f"nginx  /health: {statistics.median(n[0] for n in nginx):.2f} requests/s")
print(f"ratio engine/nginx: {statistics.median(ratios):.2f}")
print("pair ratios: " + " ".join(f"{r:.2f}" for r in ratios))
print(f"CPU per request: engine {statistics.median(e[1] for e in engine):.2f} us, "
      f"nginx {statistics.median(n[1] for n in nginx):.2f} us")
PY
echo "engine RSS: idle ${idle_rss} KiB, under load ${loaded_rss} KiB"
