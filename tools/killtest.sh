#!/usr/bin/env bash
# Kills the game at random moments and checks that nothing it reported was
# lost. Each round plays one scripted session from tests/kill/ (pick-and-drop
# levels, parking and timed parking on the autopilot, garage purchases,
# settings) on a fresh save folder, kills the game with SIGKILL after a
# random delay, then checks the save against the game's own "PROGRESS:"
# lines written before the kill:
#   - every "unlocked KEY" is saved as 1, every "bought bus N" as owned;
#   - the balance is no lower than the last one reported by a session that
#     only earns, and no higher than it in one that only spends;
#   - the save opens cleanly: no file moved aside, no value skipped.
# Lines that end in "; not saved yet" are not claims of a save.
#
# usage: tools/killtest.sh BUSGAME ROUNDS [SEED]
# Prints one line per failed round and closes with "kill test: N rounds, M failed".
set -uo pipefail

busgame=${1:?usage: tools/killtest.sh BUSGAME ROUNDS [SEED]}
rounds=${2:?usage: tools/killtest.sh BUSGAME ROUNDS [SEED]}
seed=${3:-$RANDOM}
here=$(cd "$(dirname "$0")/.." && pwd)
sessions=("$here"/tests/kill/*.scn)
work=$(mktemp -d "${TMPDIR:-/tmp}/busgame-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
command -v sqlite3 >/dev/null || { echo "kill test: needs the sqlite3 command (scripts/setup installs it)"; exit 2; }

RANDOM=$seed
echo "kill test: $rounds rounds, seed $seed"

# The session's direction of coins: garage sessions spend, the others earn.
direction() { [[ $(basename "$1") == garage.scn ]] && echo spends || echo earns; }

stored_int() {
  sqlite3 -readonly "$1/save.db" "SELECT ival FROM kv WHERE key = '$2' AND type = 1;" 2>/dev/null
}

# Checks one killed round; prints the problems, one a line.
check_round() {
  local dir=$1 log=$2 session=$3 claims=$dir/claims
  grep -a '^\[info\] PROGRESS: ' "$log" | grep -av '; not saved yet$' | sed 's/^\[info\] PROGRESS: //' >"$claims"
  # The game itself reopens the save and checks every claimed key.
  local check=$dir/check.scn
  : >"$check"
  sed -n 's/^unlocked \([A-Za-z0-9]*\)$/expect-store int \1 1/p' "$claims" >>"$check"
  sed -n 's/^bought bus \([0-9]*\) .*/expect-store int currentbusindex\1 1/p' "$claims" >>"$check"
  local out
  out=$("$busgame" --headless --save-dir "$dir/save" --scenario "$check" 2>&1)
  [[ $? -eq 0 ]] || echo "claims not in the save: $(grep -a 'FAIL' <<<"$out" | head -n 3 | tr '\n' ' ')"
  grep -a '^\[\(warning\|error\)\] STORE:' <<<"$out" | head -n 3 | sed 's/^/the save did not open cleanly: /'
  grep -aq 'STORE: opened' <<<"$out" || echo "the save did not open: $(tail -n 2 <<<"$out" | tr '\n' ' ')"
  local reported
  reported=$(sed -n 's/.*, balance \(-\{0,1\}[0-9]*\)$/\1/p' "$claims" | tail -n 1)
  [[ -n "$reported" ]] || return 0
  local saved
  saved=$(stored_int "$dir/save" rewardedCoins)
  if [[ -z "$saved" ]]; then
    echo "the balance $reported was reported but none is saved"
  elif [[ $(direction "$session") == earns && $saved -lt $reported ]]; then
    echo "the saved balance $saved is below the reported $reported"
  elif [[ $(direction "$session") == spends && $saved -gt $reported ]]; then
    echo "the saved balance $saved is above the reported $reported"
  fi
}

failed=0
claimed=0
for ((round = 1; round <= rounds; round++)); do
  dir=$work/round
  rm -rf "$dir"
  mkdir -p "$dir/save"
  session=${sessions[RANDOM % ${#sessions[@]}]}
  # From the start-up to well past a level's end: 20 ms to 2.5 s.
  delay=$(printf '%d.%03d' $((RANDOM % 3)) $((RANDOM % 1000)))
  [[ $delay == 0.0[01]* ]] && delay=0.020
  "$busgame" --headless --save-dir "$dir/save" --scenario "$session" >/dev/null 2>"$dir/log" &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  problems=$(check_round "$dir" "$dir/log" "$session")
  claimed=$((claimed + $(wc -l <"$dir/claims")))
  if [[ -n "$problems" ]]; then
    failed=$((failed + 1))
    echo "round $round ($(basename "$session"), killed after ${delay} s): $problems"
    cp -r "$dir" "$work/../busgame-kill-failed-$seed-$round" 2>/dev/null || true
  fi
done
echo "kill test: $rounds rounds, $claimed reported rewards, unlocks and purchases checked, $failed failed"
[[ $failed -eq 0 ]]
