#!/bin/sh
# Runs one fuzz target for a bounded time on a copy of its seeds (the committed ones stay as they
# are), prints what it did, and fails when it found an input that crashes, leaks, hangs or hits
# undefined behaviour. The inputs it found are kept in the work folder.
#   fuzz/run.sh <fuzzer> <seed folder> <work folder> <seconds>
set -eu
fuzzer=$1
seeds=$2
work=$3
seconds=$4

rm -rf "$work"
mkdir -p "$work/findings"
cp -R "$seeds" "$work/corpus"

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$work/corpus" >"$work/output.txt" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/output.txt")
findings=$(find "$work/findings" -type f | wc -l)
echo "$(basename "$fuzzer"): ${executions:-?} executions within ${seconds} s," \
  "$(find "$work/corpus" -type f | wc -l) inputs in the corpus, $findings findings"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -A 30 -m 1 -E '^==[0-9]+==|runtime error|ERROR: libFuzzer' "$work/output.txt" || tail -n 30 "$work/output.txt"
  find "$work/findings" -type f
  exit 1
fi
