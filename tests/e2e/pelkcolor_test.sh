#!/usr/bin/env bash
# Pelkcolor in a real terminal: the table of the 256 attributes, the space
# toggle of the background attribute, exit code 0 and the table left behind.
. "$(dirname "$0")/lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -x "$prog/Pelkcolor" ] || e2e_fail "Pelkcolor not built in $PELK_BIN"
e2e_start -d "$E2E_TMP" -- "$prog/Pelkcolor"

e2e_wait_for "almost any other key to exit..." || e2e_fail "key line not shown"
e2e_wait_for "255" || e2e_fail "table not shown"

# Banner: line 2 starts with the program's own name.
[[ "$(e2e_row 2)" == Pelkcolor* ]] || e2e_fail "banner line 2: '$(e2e_row 2)'"
[[ "$(e2e_row 21)" == "Press »space« to toggle background attribute, almost any other key to exit... "* ]] ||
  e2e_fail "line 21: '$(e2e_row 21)'"

# 255: line 19, columns 59-61, white on bright white background.
[ "$(e2e_text_at 19 59 3)" = "255" ] || e2e_fail "255 not at line 19, column 59: '$(e2e_row 19)'"
[ "$(e2e_text_at 4 12 5)" = "    0" ] || e2e_fail "attribute 0 not at line 4, column 14: '$(e2e_row 4)'"
[ "$(e2e_text_at 4 59 3)" = "240" ] || e2e_fail "240 not at line 4, column 59"
[ "$(e2e_text_at 19 14 3)" = " 15" ] || e2e_fail "15 not at line 19, column 14"
sgr=$(e2e_sgr_at 19 60)
[[ "$sgr" == "fg=97 bg=107"* ]] || e2e_fail "colour of 255: $sgr"
# 30: background 1 (blue, ANSI 44), foreground 14 (yellow, ANSI 93).
sgr=$(e2e_sgr_at 18 18)
[[ "$sgr" == "fg=93 bg=44"* ]] || e2e_fail "colour of 30: $sgr"

# While it draws, autowrap is off: nothing it writes can scroll the screen.
[ "$(_e2e_tmux display-message -p -t "$E2E_SESSION" '#{wrap_flag}')" = "0" ] || e2e_fail "autowrap on while drawing"

# Space: bit 7 now means blink, so 255 shows a light grey background.
e2e_send Space
end=$((SECONDS + E2E_TIMEOUT))
until [[ "$(e2e_sgr_at 19 60)" == "fg=97 bg=47"* ]]; do
  [ $SECONDS -ge $end ] && e2e_fail "space did not toggle the background attribute: $(e2e_sgr_at 19 60)"
  sleep 0.05
done
e2e_running || e2e_fail "space ended the program"
[ "$(e2e_text_at 19 59 3)" = "255" ] || e2e_fail "table gone after space"

e2e_send x
code=$(e2e_wait_exit) || e2e_fail "Pelkcolor did not end after a key"
[ "$code" = "0" ] || e2e_fail "exit code $code"

# The terminal's modes are back: autowrap, cursor shown.
[ "$(_e2e_tmux display-message -p -t "$E2E_SESSION" '#{wrap_flag} #{cursor_flag}')" = "1 1" ] ||
  e2e_fail "terminal modes not restored: $(_e2e_tmux display-message -p -t "$E2E_SESSION" '#{wrap_flag} #{cursor_flag}')"

# The table stays on the (normal) screen, where it was: nothing scrolled it.
[[ "$(e2e_row 2)" == Pelkcolor* ]] || e2e_fail "banner moved after exit: '$(e2e_row 2)'"
[ -z "$(e2e_row 1 | tr -d ' ')" ] || e2e_fail "line 1 not empty after exit: '$(e2e_row 1)'"
[ "$(e2e_text_at 19 59 3)" = "255" ] || e2e_fail "table gone after exit"
[ "$(e2e_text_at 4 59 3)" = "240" ] || e2e_fail "table gone after exit"
e2e_row 21 | grep -qF "almost any other key to exit" || e2e_fail "key line gone after exit"

e2e_pass
