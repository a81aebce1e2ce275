#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time from a scratch
# copy of its seed corpus; fails on any crash, sanitizer report or broken
# invariant.
set -euo pipefail
build=$(cd "${1:?fuzz build folder}" && pwd)
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
shopt -s nullglob
for target in "$build"/bin/fuzz_*; do
  name=$(basename "$target")
  work=$(mktemp -d)
  cp -r "$root/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  if ! (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=1 . > "$work/log" 2>&1); then
    echo "fuzz: $name FAILED"; tail -n 60 "$work/log"; status=1
  else
    grep -E 'stat::number_of_executed_units' "$work/log" || true
  fi
  rm -rf "$work"
done
exit $status
