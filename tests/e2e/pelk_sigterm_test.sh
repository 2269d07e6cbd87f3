#!/usr/bin/env bash
# Ctrl-C and Ctrl-\ do not end Pelk. SIGTERM runs the exit handler once: the
# terminal is back in cooked mode on the normal screen with the cursor
# shown, the red box and the abort line are on it, the data file is untouched.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
{ pelk_header; pelk_record Adam Anton 1; pelk_record Berta Bauer; } > "$prog/Pelk.DAT"
cp "$prog/Pelk.DAT" "$E2E_TMP/before.DAT"

e2e_start -d "$prog" -- /bin/sh -c './Pelk; echo "code=$?" > after.txt; stty -a >> after.txt 2>&1'
e2e_wait_for "[   1*   2]" || e2e_fail "main screen not shown"
e2e_send C-c
e2e_send 'C-\'
e2e_send Down
e2e_wait_for "[   2/   2]" || e2e_fail "Pelk ended or stopped reading keys after Ctrl-C"

sh_pid=$(e2e_pid) || e2e_fail "no wrapper process"
pelk_pid=$(pgrep -P "$sh_pid" -x Pelk) || e2e_fail "no Pelk process"
kill -TERM "$pelk_pid"
for _ in $(seq 100); do [ -s "$prog/after.txt" ] && grep -q speed "$prog/after.txt" && break; sleep 0.05; done
[ -s "$prog/after.txt" ] || e2e_fail "the shell did not get the terminal back"

e2e_wait_for "»Winners don't use Windows«" || e2e_fail "no red box"
[ "$(e2e_row 2)" = "┌───────────────────────────────┐" ] || e2e_fail "box row 2: $(e2e_row 2)"
[ "$(e2e_row 3)" = "│  »Winners don't use Windows«  │" ] || e2e_fail "box row 3"
[ "$(e2e_row 4)" = "└───────────────────────────────┘" ] || e2e_fail "box row 4"
[ "$(e2e_sgr_at 2 5)" = "fg=97 bg=41" ] || e2e_fail "box colour: $(e2e_sgr_at 2 5)"
[ "$(e2e_row 7)" = "-=> Programm abgebrochen! <=-" ] || e2e_fail "abort line: $(e2e_row 7)"
# Exactly once: one box, one abort line.
[ "$(e2e_capture | grep -c "Winners")" = 1 ] || e2e_fail "exit handler ran twice"
[ "$(e2e_capture | grep -c "abgebrochen")" = 1 ] || e2e_fail "abort line twice"

modes=$(cat "$prog/after.txt")
for flag in icanon echo isig icrnl opost; do
  printf '%s\n' "$modes" | grep -qE "(^| )$flag( |$)" || e2e_fail "terminal not restored: $flag missing
$modes"
done
state=$(_e2e_tmux display-message -p -t "$E2E_SESSION" '#{alternate_on} #{cursor_flag}')
[ "$state" = "0 1" ] || e2e_fail "alternate screen / cursor after exit: $state"

# Ended from outside is no success: the shell's 128 + SIGTERM.
grep -q '^code=143$' "$prog/after.txt" || e2e_fail "exit status: $(head -n 1 "$prog/after.txt")"
cmp -s "$prog/Pelk.DAT" "$E2E_TMP/before.DAT" || e2e_fail "data file changed"
e2e_pass
