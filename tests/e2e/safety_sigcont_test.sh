#!/usr/bin/env bash
# Stop and continue: while Pelk is stopped the shell puts the terminal back
# into cooked mode (echo, line buffering) and writes over the screen. After
# SIGCONT Pelk must be in its own modes again, the screen repainted whole,
# and a single key must act at once.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
safety_config "$prog" SOFORTSICHERN=NEIN LOGACTIONS=JA SOUND=NEIN SCREENSAVER=0 TAGE=0
safety_data_file "$prog/Pelk.DAT" 3

e2e_start -d "$prog" -- "$prog/Pelk"
e2e_wait_for "10Ende" || e2e_fail "main screen not shown"
e2e_wait_for "Aaa" || e2e_fail "first address not shown"
# Row 1 holds the clock; the rest must come back as it was.
body() { e2e_capture | sed 1d; }
before=$(body)
# Settled: the start-up windows are gone.
end=$((SECONDS + 5))
while sleep 0.3; now=$(body); [ "$now" != "$before" ]; do
  [ $SECONDS -lt $end ] || e2e_fail "the screen does not settle"
  before=$now
done
pid=$(e2e_pid) || e2e_fail "no process id"
tty=$(_e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_tty}')
[ -c "$tty" ] || e2e_fail "no pane terminal"

for round in 1 2; do
  kill -STOP "$pid"
  end=$((SECONDS + 5))
  until [ "$(awk '{print $3}' /proc/"$pid"/stat 2>/dev/null)" = T ]; do
    [ $SECONDS -lt $end ] || e2e_fail "Pelk did not stop"
    sleep 0.02
  done
  # What an interactive shell does when its job stops.
  stty -F "$tty" sane
  printf '\r\n[1]+  Stopped                 Pelk\r\n$ fg\r\n' > "$tty"
  e2e_wait_for "Stopped" || e2e_fail "round $round: the shell's text did not arrive"
  kill -CONT "$pid"

  e2e_wait_gone "Stopped" 5 || e2e_fail "round $round: screen not repainted after SIGCONT"
  modes=$(stty -F "$tty" -a)
  for m in -icanon -echo -isig -ixon; do
    grep -qw -- "$m" <<< "$modes" || e2e_fail "round $round: terminal mode $m not set again: $modes"
  done
  [ "$(body)" = "$before" ] || { printf "%s\n" "$before" >&2; e2e_fail "round $round: the repainted screen differs from the one before"; }

  # One key without Enter opens the edit form (the Name value turns white on black).
  e2e_send Enter
  end=$((SECONDS + 5))
  until [ "$(e2e_sgr_at 6 15 | sed 's/.* bg=\([^ ]*\).*/\1/')" = 40 ]; do
    [ $SECONDS -lt $end ] || e2e_fail "round $round: Enter did not open the form at once"
    sleep 0.05
  done
  e2e_send Escape
  end=$((SECONDS + 5))
  until [ "$(body)" = "$before" ]; do
    [ $SECONDS -lt $end ] || e2e_fail "round $round: Esc did not close the form"
    sleep 0.05
  done
done

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end on F10"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_pass
