#!/usr/bin/env bash
# Time from the start of Pelk until its main screen shows the counter of a
# data file of 9999 addresses, in tmux at 80x25; median of several runs.
#   PELK_BIN=build/bin bench/pelk_startup_time.sh [runs]
# Needs tmux and python3 (for the data file).
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_init
runs=${1:-9}

prog=$(e2e_copy_programs)
python3 "$here/pelk_data_9999.py" "$prog/Pelk.DAT" 9999 || e2e_fail "no data file"
cp "$prog/Pelk.DAT" "$E2E_TMP/data.DAT"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
times=()
for r in $(seq "$runs"); do
  cp "$E2E_TMP/data.DAT" "$prog/Pelk.DAT"
  t0=$(now_ms)
  e2e_start -d "$prog" -- ./Pelk
  until e2e_capture 2>/dev/null | grep -qE "\[   1[*/]9999\]"; do
    [ $(( $(now_ms) - t0 )) -gt 30000 ] && e2e_fail "main screen did not show"
  done
  t1=$(now_ms)
  times+=($((t1 - t0)))
  e2e_send F10
  e2e_wait_exit 30 >/dev/null || e2e_fail "Pelk did not end"
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(printf '%s\n' "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
echo "runs (ms): ${times[*]}"
echo "median start-up time with 9999 addresses: ${median} ms"
