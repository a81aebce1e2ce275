# Shared by the cluster tests: a scratch folder that goes with every daemon
# the test started, however the test ends; free ports; the fixture
# tournament and its reference standings from the built-in runner.
# Arguments of the test: BIN (the built programs) ENTRANTS MATCH.
set -euo pipefail

BIN=$1 ENTRANTS=$2 MATCH=$3
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/vfoot-cluster.XXXXXX")
chmod 755 "$SCRATCH"
PIDFILES=()   # of the daemons to stop, in the order they must stop
CLEANUPS=()   # commands run before the daemons stop

cleanup() {
  local status=$?
  set +e
  for c in "${CLEANUPS[@]}"; do eval "$c" >/dev/null 2>&1; done
  local pids=()
  for f in "${PIDFILES[@]}"; do [ -s "$f" ] && pids+=("$(cat "$f")"); done
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
  for _ in $(seq 50); do
    local alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && break
    sleep 0.1
  done
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  if [ $status -ne 0 ]; then
    echo "---- logs in the scratch folder:"
    for log in "$SCRATCH"/*.log; do [ -f "$log" ] && { echo "== $log"; tail -n 20 "$log"; }; done
  fi
  rm -rf "$SCRATCH"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() { echo "FAIL: $*" >&2; exit 1; }

# A loopback port nothing listens on (another test's daemon may take it in
# between: the daemons then fail to start and say so).
free_port() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  fail "no free port"
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1; shift
  for _ in $(seq $((seconds * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "waited ${seconds} s for: $*"
}

# The fixture tournament: three entrants, two seeds, short matches, twelve
# matches in all.
FIXTURE=("$ENTRANTS/example.so" "$ENTRANTS/still.so" "$ENTRANTS/chaser.so"
         --match "$MATCH" --seeds 2 --master-seed 5 --ticks 3000 --in-process)
FINAL_FILES=(standings.csv head_to_head.csv results.jsonl report.html)

reference() {
  "$BIN/vfoot-tournament" "${FIXTURE[@]}" --out "$SCRATCH/reference" >/dev/null 2>"$SCRATCH/reference.log" ||
    fail "the built-in run failed"
}

# The files of $1 are those of the built-in run, and every match has one
# result, once.
same_as_reference() {
  for f in "${FINAL_FILES[@]}"; do
    cmp -s "$1/$f" "$SCRATCH/reference/$f" || fail "$1/$f differs from the built-in run's"
  done
  [ "$(grep -c '"status":"ok"' "$1/results.jsonl")" = 12 ] || fail "not twelve good results in $1/results.jsonl"
  [ "$(grep -o '"id":"[0-9]*"' "$1/results.jsonl" | sort -u | wc -l)" = 12 ] || fail "a match counted twice"
}
