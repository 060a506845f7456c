#!/usr/bin/env bash
# Builds the tree with clang in build-fuzz/ with the fuzz targets of fuzz/, then runs every
# target for SECONDS (default 60) on a copy of its seed corpus, all at once. What a target
# finds is kept in build-fuzz/fuzz-findings/<target>/; further arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
bash scripts/install-deps.sh
dir=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DLMS_FUZZ=ON -DLMS_BENCH=OFF "$@"
cmake --build "$dir" -j "${LMS_JOBS:-$(nproc)}"

# Every folder of fuzz/ is a target with its seeds in corpus/.
targets=()
for d in fuzz/*/; do targets+=("$(basename "$d")"); done
declare -A dict=([script_run]=fuzz/script_syntax/script.dict [script_syntax]=fuzz/script_syntax/script.dict)
pids=()
for t in "${targets[@]}"; do
  corpus=$dir/fuzz-corpus/$t    # grows while fuzzing; the seeds in fuzz/ stay as they are
  findings=$dir/fuzz-findings/$t
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp fuzz/$t/corpus/* "$corpus/"
  args=(-max_total_time="$seconds" -timeout=25 -artifact_prefix="$findings/" "$corpus")
  [ -n "${dict[$t]:-}" ] && args=(-dict="${dict[$t]}" "${args[@]}")
  "$dir/bin/fuzz_$t" "${args[@]}" > "$dir/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -E '^Done [0-9]+ runs' "$dir/fuzz-$t.log" || echo fertig)"
  else
    echo "fuzz_$t: Fund, siehe $dir/fuzz-findings/$t/" >&2
    tail -40 "$dir/fuzz-$t.log" >&2
    failed=1
  fi
done
exit $failed
