#!/usr/bin/env bash
# The instructions per frame of the heaviest sample level (bench/level's BM_Siege) at 100 and 200
# zombies, counted by callgrind over the benchmark's measured frames alone, and their ratio (the goal is
# at most 2.1), with the same sizes' least CPU time per frame and its ratio beside them, for information
# (other tenants' use of the cache moves the times from run to run; the instructions do not move).
#
# Usage: bench/callgrind.sh [build folder]   (default build/bench, the Release build `make bench` makes)
# Each size runs once under callgrind, some fifty times slower than natively: a few minutes in all. The
# time runs are BM_Siege's usual five pairs (VEX_BENCH_PAIRS sets how many).
set -euo pipefail

build=${1:-build/bench}
bench="$build/bench/level/bench_level"
if [[ ! -x $bench ]]; then
  echo "callgrind.sh: no $bench: build the benchmarks first (make bench)" >&2
  exit 1
fi
command -v valgrind >/dev/null || { echo "callgrind.sh: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A per_frame
for size in 100 200; do
  VEX_BENCH_PAIRS=1 valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrames*' \
    --callgrind-out-file="$work/siege-$size.out" "$bench" --benchmark_filter="BM_Siege/$size/" --benchmark_color=false \
    >"$work/siege-$size.txt" 2>"$work/siege-$size.log" || {
    echo "callgrind.sh: the run of $size zombies failed:" >&2
    tail -n 20 "$work/siege-$size.log" >&2
    exit 1
  }
  instructions=$(awk '/^totals:/ {print $2}' "$work/siege-$size.out")
  # The console line of the run: name, time and unit, CPU time and unit, iterations (frames).
  # (The crowd reporter colours its lines whatever the flag says: the colour codes are taken out.)
  frames=$(sed 's/\x1b\[[0-9;]*m//g' "$work/siege-$size.txt" |
    awk -v name="BM_Siege/$size/" 'index($1, name) == 1 && $6 ~ /^[0-9]+$/ {print $6; exit}')
  if [[ -z $instructions || -z $frames || $frames -eq 0 ]]; then
    echo "callgrind.sh: no count for $size zombies; the run printed:" >&2
    tail -n 20 "$work/siege-$size.txt" "$work/siege-$size.log" >&2
    exit 1
  fi
  per_frame[$size]=$(awk -v i="$instructions" -v f="$frames" 'BEGIN {printf "%.0f", i / f}')
done

times=$("$bench" --benchmark_filter='BM_Siege/' 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep '^BM_Siege: least CPU' || true)
awk -v a="${per_frame[100]}" -v b="${per_frame[200]}" 'BEGIN {
  printf "BM_Siege instructions per frame (callgrind): 100 zombies %.2f M, 200 zombies %.2f M; ", a / 1e6, b / 1e6
  printf "instructions(200) / instructions(100) = %.2f (goal <= 2.10)\n", b / a }'
echo "time beside it, for information: ${times:-no time run}"
