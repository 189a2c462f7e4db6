#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz) and runs each for a while over a
# scratch copy of its seed corpus, two at a time. Fails when any target finds
# a crash, a sanitizer report, a leak, a hang or an allocation past the
# limits below; the input that did it is kept and named. Each target that
# finds nothing prints its runs and its coverage (edges and features, as
# libFuzzer counts them).
#
#   fuzz/run.sh [SECONDS [NAME...]]
#
# SECONDS defaults to 20; the NAMEs default to every folder of fuzz/corpus,
# each of which belongs to the target fuzz_NAME.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for dir in fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi
[ ${#names[@]} -gt 0 ] || { echo "fuzz: no seed corpus in fuzz/corpus" >&2; exit 1; }

build="build-fuzz"
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMLO_FUZZ=ON -DVEMLO_SANITIZE=address,undefined \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${names[@]/#/fuzz_}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A picture may take 512 MiB (the decoders' limit); no single allocation may
# pass 1 GiB, nor the whole process 2 GiB.
run() {
  local name=$1
  cp -r "fuzz/corpus/$name" "$scratch/$name"
  mkdir -p "$scratch/$name-found"
  if "$build/fuzz/fuzz_$name" "$scratch/$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$scratch/$name-found/" >"$scratch/$name.log" 2>&1; then
    local runs coverage
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name.log" | grep -o '[0-9]*$')
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$scratch/$name.log" | tail -n 1 |
      sed 's/cov: \([0-9]*\) ft: \([0-9]*\)/\1 edges, \2 features/')
    echo "fuzz_$name: $runs runs in ${seconds} s, coverage $coverage, nothing found"
    return 0
  fi
  echo "fuzz_$name: FAILED" >&2
  tail -n 40 "$scratch/$name.log" >&2
  for found in "$scratch/$name-found"/*; do
    [ -e "$found" ] || continue
    mkdir -p "$build/found"
    cp "$found" "$build/found/$name-$(basename "$found")"
    echo "fuzz_$name: the input is kept in $build/found/$name-$(basename "$found")" >&2
  done
  return 1
}

# Two at a time, which CI's smallest machines (two cores) can run side by side.
status=0
pids=()
for name in "${names[@]}"; do
  run "$name" &
  pids+=($!)
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
