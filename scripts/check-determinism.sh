#!/usr/bin/env bash
# Plays the default match with several seeds in two builds (each with its own
# example agents) and fails unless the goal sequence and the hash chained over
# every tick's snapshot block are identical. The lines naming the agent files
# differ by build folder and are left out.
set -euo pipefail
a=${1:?first build folder}
b=${2:?second build folder}
status=0
for seed in 1 7 1234 -5; do
  ra=$(cd "$a/match" && ../bin/vfoot-match --seed "$seed" --hash | grep -v '^team [12] agent ')
  rb=$(cd "$b/match" && ../bin/vfoot-match --seed "$seed" --hash | grep -v '^team [12] agent ')
  if [ "$ra" != "$rb" ]; then
    echo "determinism: seed $seed differs between $a and $b"
    diff <(echo "$ra") <(echo "$rb") || true
    status=1
  else
    echo "determinism: seed $seed identical ($(echo "$ra" | tail -n 2 | tr '\n' ' '))"
  fi
done
exit $status
