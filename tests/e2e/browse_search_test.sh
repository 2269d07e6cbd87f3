#!/usr/bin/env bash
# The global search (F7, Alt-S) in the real program: every matching field is
# one stop with the field highlighted and the question below; W goes on, A
# and Esc stop; the search ignores the group selection; "?" stands for one
# character, an umlaut too.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
UE=$(printf '\201')  # ü in the data file
# pelk_fields Name Vorname Strasse PLZ Ort Land Tel1 Tel2 Tel3 K1 K2 K3 Fax Geboren User1 User2 User0 eMail Kennung Memo Gruppen
{
  pelk_header
  pelk_fields Adam Anna "" "" "" D "" "" "" "" "" "" "" "" "" "" "" adam.meier@example.org 1 "" 0
  pelk_fields Meier Hans "" "" Meiersdorf D "" "" "" "" "" "" "" "" "" "" "" "" 0 "" 0
  pelk_record Miller ""
  pelk_record Mueller ""
  pelk_record "M${UE}ller" "" 0 2
  pelk_record Zorn "" 0 0 "0761/4412"
} > Pelk.DAT
printf 'SCREENSAVER=0\r\nBACKUPNUM=0\r\nTAGE=0\r\nSOUND=NEIN\r\n' >> Pelk.CFG

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[   1*   6]" || e2e_fail "main screen not shown"

# Only group 2 (Müller) is selected; the search still visits everyone.
e2e_send M-g
e2e_wait_for "[Gruppen Manager]" || e2e_fail "no group manager"
e2e_send_text 2
e2e_wait_for "║ ■ 2    1 Gruppe2" || e2e_fail "group 2 not marked"
e2e_send Enter
e2e_wait_for "[   5/   6]" || e2e_fail "not on Müller after the selection"

# F7 and "meier": three stops in two addresses, then the end.
e2e_send F7
e2e_wait_for "[Wildcard Suche]" || e2e_fail "no search box"
e2e_wait_for "Suchwort : " || e2e_fail "no search prompt"
e2e_send_text meier
e2e_wait_for "Suchwort : meier" || e2e_fail "typed word not shown"
e2e_send Enter
e2e_wait_for "Suche [A]bbrechen [W]iederholen" || e2e_fail "no first stop"
e2e_wait_for "[   1*   6]" || e2e_fail "first stop not Adam"
[ "$(e2e_text_at 14 15 22)" = "ADAM.MEIER@EXAMPLE.ORG" ] || e2e_fail "e-mail not highlighted: $(e2e_row 14)"
[ "$(e2e_sgr_at 14 15)" = "fg=97 bg=46" ] || e2e_fail "highlight colour: $(e2e_sgr_at 14 15)"
e2e_send_text w
e2e_wait_for "[   2/   6]" || e2e_fail "second stop not Meier"
e2e_wait_for "Suche [A]bbrechen [W]iederholen" || e2e_fail "no second question"
[ "$(e2e_text_at 6 15 6)" = "MEIER " ] || e2e_fail "name not highlighted: $(e2e_row 6)"
[ "$(e2e_sgr_at 6 15)" = "fg=97 bg=46" ] || e2e_fail "name highlight colour"
e2e_send_text w
# The same address again, now for its town.
for _ in $(seq 100); do [ "$(e2e_text_at 10 15 10)" = "MEIERSDORF" ] && break; sleep 0.05; done
[ "$(e2e_text_at 10 15 10)" = "MEIERSDORF" ] || e2e_fail "town not highlighted: $(e2e_row 10)"
[ "$(e2e_text_at 6 15 6)" = "Meier " ] || e2e_fail "name still highlighted at the town's stop"
e2e_wait_for "Suche [A]bbrechen [W]iederholen" || e2e_fail "no third question"
e2e_send_text w
e2e_wait_gone "Suche [A]bbrechen" || e2e_fail "search did not end after the last stop"
e2e_wait_for "[   2/   6]" || e2e_fail "last stop not kept as the current address"

# Alt-S and "m?ller": Miller, then Müller (one character between M and
# LLER, the umlaut too), not Mueller; A ends it and shows the name plainly.
e2e_send M-s
e2e_wait_for "[Wildcard Suche]" || e2e_fail "no search box (Alt-S)"
e2e_send_text 'm?ller'
e2e_send Enter
e2e_wait_for "[   3/   6]" || e2e_fail "first stop not Miller"
[ "$(e2e_text_at 6 15 7)" = "MILLER " ] || e2e_fail "Miller not highlighted"
e2e_send_text w
e2e_wait_for "[   5/   6]" || e2e_fail "Mueller stopped the search or Müller not found"
[ "$(e2e_text_at 6 15 7)" = "MÜLLER " ] || e2e_fail "Müller not highlighted: $(e2e_row 6)"
e2e_send_text a
e2e_wait_gone "Suche [A]bbrechen" || e2e_fail "A did not end the search"
e2e_wait_for "1Hilfe" || e2e_fail "key bar"
[ "$(e2e_text_at 6 15 7)" = "Müller " ] || e2e_fail "name not shown again: $(e2e_row 6)"
[ "$(e2e_sgr_at 6 15)" = "fg=97 bg=44" ] || e2e_fail "name colour after A: $(e2e_sgr_at 6 15)"

# Numbers: 0761*12 finds the telephone number; Esc ends at the stop.
e2e_send F7
e2e_wait_for "[Wildcard Suche]" || e2e_fail "no search box (3)"
[ "$(e2e_text_at 20 31 10)" = "          " ] || e2e_fail "input not empty with SEARCHSTR=0"
e2e_send_text '0761*12'
e2e_send Enter
e2e_wait_for "[   6/   6]" || e2e_fail "telephone number not found"
[ "$(e2e_text_at 6 52 9)" = "0761/4412" ] || e2e_fail "number not at its place: $(e2e_row 6)"
[ "$(e2e_sgr_at 6 52)" = "fg=97 bg=46" ] || e2e_fail "number highlight"
e2e_send Escape
e2e_wait_gone "Suche [A]bbrechen" || e2e_fail "Esc did not end the search"
e2e_wait_for "[   6/   6]" || e2e_fail "Zorn not kept"

# Esc in the box: nothing happens.
e2e_send F7
e2e_wait_for "[Wildcard Suche]" || e2e_fail "no search box (4)"
e2e_send_text zorn
e2e_send Escape
e2e_wait_gone "[Wildcard Suche]" || e2e_fail "Esc did not close the box"
e2e_wait_for "[   6/   6]" || e2e_fail "Esc in the box moved the address"

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_pass
