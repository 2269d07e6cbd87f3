#!/usr/bin/env bash
# The browse list (F2) and the jump-mark window (Alt-9) in the real program:
# the page from the current address, Enter keeping and Esc restoring, the
# typed beginning of a name, scrolling at the last row, PgDn reaching a name
# that begins with an umlaut, and a jump mark set, listed, jumped to and
# cleared.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
# Ä is byte 0x8E in the data file and sorts after Z.
AERGER="$(printf '\216')rger"
{
  pelk_header
  pelk_record Adam Anna 1
  for n in Bauer Becker Braun Fischer Frank Hahn Hoffmann Huber Jung Keller Klein Koch Krause Lang Lehmann; do
    pelk_record "$n" ""
  done
  pelk_record Meier Hans
  pelk_record Meise ""
  for n in Neumann Richter Schmidt Schulz Wagner Wolf; do pelk_record "$n" ""; done
  pelk_record "$AERGER" ""
} > Pelk.DAT
printf 'SCREENSAVER=0\r\nBACKUPNUM=0\r\nTAGE=0\r\nSOUND=NEIN\r\n' >> Pelk.CFG

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[   1*  25]" || e2e_fail "main screen not shown"

# F2: the list window, the first page from the current address.
e2e_send F2
e2e_wait_for "[Browse]" || e2e_fail "no browse list"
[ "$(e2e_text_at 4 14 9)" = "Adam Anna" ] || e2e_fail "first line: $(e2e_row 4)"
[ "$(e2e_text_at 5 14 6)" = "Bauer " ] || e2e_fail "second line: $(e2e_row 5)"
e2e_wait_for "A...Z Suche" || e2e_fail "browse key bar"
[ "$(e2e_text_at 21 56 11)" = "[   1*  25]" ] || e2e_fail "counter on the frame: $(e2e_row 21)"
# The highlight bar: dialog colour (white on cyan) on the current row only.
[ "$(e2e_sgr_at 4 20)" = "fg=97 bg=46" ] || e2e_fail "bar colour: $(e2e_sgr_at 4 20)"
[ "$(e2e_sgr_at 5 20)" = "fg=97 bg=44" ] || e2e_fail "row below the bar: $(e2e_sgr_at 5 20)"

# Down three times, Enter keeps Braun.
for want in "   2/  25" "   3/  25" "   4/  25"; do
  e2e_send Down
  e2e_wait_for "[$want]" || e2e_fail "Down to $want"
done
e2e_send Enter
e2e_wait_gone "[Browse]" || e2e_fail "Enter did not close the list"
e2e_wait_for "1Hilfe" || e2e_fail "main key bar not back"
[ "$(e2e_text_at 6 15 6)" = "Braun " ] || e2e_fail "Enter did not keep Braun: $(e2e_row 6)"
e2e_wait_for "[   4/  25]" || e2e_fail "main counter after Enter"

# Typed letters jump to the first name that begins with them.
e2e_send F2
e2e_wait_for "[Browse]" || e2e_fail "no browse list (2)"
[ "$(e2e_text_at 4 14 6)" = "Braun " ] || e2e_fail "page not from the current address"
e2e_send_text m
e2e_wait_for "[M]" || e2e_fail "typed M not on the frame"
e2e_send_text e
e2e_wait_for "[ME]" || e2e_fail "typed E"
e2e_send_text i
e2e_wait_for "[MEI]" || e2e_fail "typed I"
[ "$(e2e_text_at 4 14 10)" = "Meier Hans" ] || e2e_fail "MEI: $(e2e_row 4)"
e2e_send Enter
e2e_wait_for "[  17/  25]" || e2e_fail "Enter after MEI"
[ "$(e2e_text_at 6 15 6)" = "Meier " ] || e2e_fail "Meier not current"

# Home, then Down past the last row: the list scrolls by one line. Esc brings
# back the address current before F2.
e2e_send F2
e2e_wait_for "[Browse]" || e2e_fail "no browse list (3)"
e2e_send Home
e2e_wait_for "[   1*  25]" || e2e_fail "Home"
for i in $(seq 2 18); do
  e2e_send Down
  e2e_wait_for "$(printf '[%4d/  25]' "$i")" || e2e_fail "Down to $i"
done
[ "$(e2e_text_at 4 14 6)" = "Bauer " ] || e2e_fail "no scroll: $(e2e_row 4)"
[ "$(e2e_text_at 20 14 6)" = "Meise " ] || e2e_fail "last row after the scroll: $(e2e_row 20)"
[ "$(e2e_sgr_at 20 20)" = "fg=97 bg=46" ] || e2e_fail "bar not on the last row"
e2e_send Escape
e2e_wait_gone "[Browse]" || e2e_fail "Esc did not close the list"
e2e_wait_for "[  17/  25]" || e2e_fail "Esc did not restore Meier"

# PgDn from W (there is no Z) to the umlaut: the main screen's PgDn stops
# at Z. PgUp goes back to the first name with W.
e2e_send F2
e2e_wait_for "[Browse]" || e2e_fail "no browse list (4)"
e2e_send_text w
e2e_wait_for "[W]" || e2e_fail "typed W"
e2e_send_text o
e2e_wait_for "[  24/  25]" || e2e_fail "typed WO"
e2e_send PageDown
e2e_wait_for "[  25/  25]" || e2e_fail "PgDn did not reach the umlaut"
[ "$(e2e_text_at 4 14 6)" = "Ärger " ] || e2e_fail "umlaut line: $(e2e_row 4)"
e2e_send PageUp
e2e_wait_for "[  23/  25]" || e2e_fail "PgUp back to W"
[ "$(e2e_text_at 4 14 7)" = "Wagner " ] || e2e_fail "PgUp line: $(e2e_row 4)"
e2e_send Enter
e2e_wait_for "1Hilfe" || e2e_fail "main key bar (4)"
[ "$(e2e_text_at 6 15 7)" = "Wagner " ] || e2e_fail "Wagner not current"

# Alt-3 sets mark 3 on Wagner; from Adam, Alt-9 lists it and 3 jumps there.
e2e_send M-3
e2e_wait_for "[■ 3]" || e2e_fail "mark 3 not on the frame"
e2e_send Home
e2e_wait_for "[   1*  25]" || e2e_fail "Home on the main screen"
e2e_send M-9
e2e_wait_for "[Marker]" || e2e_fail "no jump-mark window"
[ "$(e2e_text_at 7 13 11)" = "  3 Wagner " ] || e2e_fail "mark 3 line: $(e2e_row 7)"
[ "$(e2e_text_at 5 13 22)" = "  1 -> kein Eintrag <-" ] || e2e_fail "free mark line: $(e2e_row 5)"
e2e_wait_for "Alt-8 Alle Markierungen löschen" || e2e_fail "marks key bar"
e2e_send_text 3
e2e_wait_gone "[Marker]" || e2e_fail "3 did not close the window"
e2e_wait_for "[  23/  25]" || e2e_fail "3 did not jump to Wagner"
# Alt-8 in the window clears every mark; a free mark then only beeps.
e2e_send M-9
e2e_wait_for "[Marker]" || e2e_fail "no jump-mark window (2)"
e2e_send M-8
e2e_wait_for "  3 -> kein Eintrag <-" || e2e_fail "Alt-8 did not clear mark 3"
e2e_send_text 3
sleep 0.3
e2e_wait_for "[Marker]" || e2e_fail "a free mark closed the window"
e2e_send Escape
e2e_wait_gone "[Marker]" || e2e_fail "Esc did not close the window"
e2e_wait_for "[  23/  25]" || e2e_fail "Esc moved the address"
[ "$(e2e_text_at 4 8 5)" = "═════" ] || e2e_fail "mark still on the frame: $(e2e_row 4)"

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_pass
