#!/usr/bin/env bash
# The bytes Pelk sends to the terminal for one Down key on the main screen
# (address 1 to address 2 of a data file of 9999 addresses), recorded with
# tmux pipe-pane. A recording that caught a clock tick (a write to row 1) is
# thrown away and taken again.
#   PELK_BIN=build/bin bench/pelk_down_key_bytes.sh
# Needs tmux and python3 (for the data file).
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_init

prog=$(e2e_copy_programs)
python3 "$here/pelk_data_9999.py" "$prog/Pelk.DAT" 9999 || e2e_fail "no data file"
# No birthday reminder over the main screen.
[ -f "$prog/Pelk.CFG" ] && sed -i 's/^TAGE=[0-9]*/TAGE=0/' "$prog/Pelk.CFG"
e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "9999]" 30 || e2e_fail "main screen did not show"
sleep 0.5

out="$E2E_TMP/down.bin"
for attempt in $(seq 20); do
  # Start right after a clock tick, so the next one is most of a second away.
  t=$(e2e_row 1 | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}')
  while [ "$(e2e_row 1 | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}')" = "$t" ]; do sleep 0.01; done
  rm -f "$out"
  _e2e_tmux pipe-pane -O -t "$E2E_SESSION" "cat > '$out'"
  sleep 0.05
  if [ $((attempt % 2)) = 1 ]; then e2e_send Down; want="   2/9999"; else e2e_send Up; want="   1/9999"; fi
  for _ in $(seq 100); do [ "$(e2e_text_at 18 64 9)" = "$want" ] && break; sleep 0.01; done
  sleep 0.1
  _e2e_tmux pipe-pane -t "$E2E_SESSION"
  sleep 0.05
  # A write to row 1 is the clock's: try again.
  if LC_ALL=C grep -q $'\e\[1;' "$out"; then continue; fi
  if [ $((attempt % 2)) = 1 ]; then
    echo "bytes for one Down key: $(stat -c %s "$out")"
    echo "as sent (escaped):"
    LC_ALL=C od -An -c "$out" | sed 's/^/  /'
    e2e_send F10
    exit 0
  fi
done
e2e_fail "no recording without a clock tick"
