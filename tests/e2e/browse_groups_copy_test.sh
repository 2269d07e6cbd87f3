#!/usr/bin/env bash
# The group manager (Alt-G) and the copy of an address (Alt-K) in the real
# program: selecting group 1 makes Down skip the addresses outside it, an
# empty group falls back to all groups with its notice, Esc restores the
# selection; Alt-K shows its notice, the copy is the next address (Down), it
# has no memo file and no jump mark, and the log names it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  pelk_record Adam Anna 1 1
  pelk_record Berta Brandt 4 0      # jump mark 2 (Kennung bits 1..3)
  pelk_record Cesar Carl 0 1
  pelk_record Dora Dietz 0 0
} > Pelk.DAT
printf 'SCREENSAVER=0\r\nBACKUPNUM=0\r\nTAGE=0\r\nSOUND=NEIN\r\nLOGACTIONS=JA\r\n' >> Pelk.CFG

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[   1*   4]" || e2e_fail "main screen not shown"
[ "$(e2e_text_at 18 8 3)" = "[1]" ] || e2e_fail "group digits of Adam: $(e2e_row 18)"

# Alt-G: the ten lines; 1 selects group 1 (and ends "all groups").
e2e_send M-g
e2e_wait_for "[Gruppen Manager]" || e2e_fail "no group manager"
e2e_wait_for "1..0 Gruppe schalten" || e2e_fail "groups key bar"
[ "$(e2e_text_at 8 10 17)" = "   1    2 Gruppe1" ] || e2e_fail "group 1 line: $(e2e_row 8)"
[ "$(e2e_text_at 17 11 1)" = "■" ] || e2e_fail "group 10 not marked: $(e2e_row 17)"
e2e_send_text 1
e2e_wait_for "$(printf '║ ■ 1    2 Gruppe1')" || e2e_fail "group 1 not marked: $(e2e_row 8)"
[ "$(e2e_text_at 17 11 1)" = " " ] || e2e_fail "group 10 still marked"
e2e_send Enter
e2e_wait_gone "[Gruppen Manager]" || e2e_fail "Enter did not close the manager"
e2e_wait_for "1Hilfe" || e2e_fail "main key bar not back"
e2e_wait_for "[   1*   4]" || e2e_fail "not on the first member"
# Down visits the members only: Cesar, then nothing further.
e2e_send Down
e2e_wait_for "[   3/   4]" || e2e_fail "Down did not skip Berta"
[ "$(e2e_text_at 6 15 6)" = "Cesar " ] || e2e_fail "Cesar not shown"
e2e_send Down
sleep 0.3
e2e_wait_for "[   3/   4]" || e2e_fail "Down left the selection"
e2e_send Up
e2e_wait_for "[   1*   4]" || e2e_fail "Up did not skip Berta"

# Group 5 has no members: the notice, and all groups again.
e2e_send M-g
e2e_wait_for "[Gruppen Manager]" || e2e_fail "no group manager (2)"
e2e_send_text 1
e2e_send_text 5
e2e_wait_for "$(printf '║ ■ 5    0 Gruppe5')" || e2e_fail "group 5 not marked"
e2e_send Enter
e2e_wait_for "[DWIM-Funktion]" || e2e_fail "no notice for the empty group"
e2e_wait_for "Gruppe ist leer. Setze 'Alle Gruppen'" || e2e_fail "notice text"
e2e_send Space
e2e_wait_gone "[DWIM-Funktion]" || e2e_fail "notice stayed"
e2e_wait_for "[   1*   4]" || e2e_fail "not on address 1 after the fall-back"
e2e_send Down
e2e_wait_for "[   2/   4]" || e2e_fail "all groups not selected again"

# Esc restores the selection of entry after toggles.
e2e_send M-g
e2e_wait_for "[Gruppen Manager]" || e2e_fail "no group manager (3)"
e2e_send_text 3
e2e_wait_for "$(printf '║ ■ 3    0 Gruppe3')" || e2e_fail "group 3 not marked"
e2e_send Escape
e2e_wait_gone "[Gruppen Manager]" || e2e_fail "Esc did not close the manager"
e2e_wait_for "[   2/   4]" || e2e_fail "Esc moved the address"
e2e_send Down
e2e_wait_for "[   3/   4]" || e2e_fail "selection not restored by Esc"
e2e_send Up
e2e_wait_for "[   2/   4]" || e2e_fail "Up to Berta"

# Alt-K on Berta (jump mark 2): the notice, then the copy follows it.
[ "$(e2e_text_at 4 8 5)" = "[■ 2]" ] || e2e_fail "Berta's jump mark: $(e2e_row 4)"
e2e_send M-k
e2e_wait_for "[ad+ad=2ad]" || e2e_fail "no copy notice"
e2e_wait_for "Addresse kopiert" || e2e_fail "copy notice text"
e2e_wait_gone "[ad+ad=2ad]" || e2e_fail "copy notice stayed"
e2e_wait_for "[   2/   5]" || e2e_fail "the copy is not counted"
[ "$(e2e_text_at 4 8 5)" = "[■ 2]" ] || e2e_fail "the original lost its mark"
e2e_send Down
e2e_wait_for "[   3/   5]" || e2e_fail "Down to the copy"
[ "$(e2e_text_at 6 15 6)" = "Berta " ] || e2e_fail "the copy is not next: $(e2e_row 6)"
[ "$(e2e_text_at 7 15 7)" = "Brandt " ] || e2e_fail "the copy's first name: $(e2e_row 7)"
[ "$(e2e_text_at 4 8 5)" = "═════" ] || e2e_fail "the copy has a jump mark: $(e2e_row 4)"
grep -a -q "Adresse kopiert Berta Brandt" Pelk.LOG || e2e_fail "no log line: $(cat Pelk.LOG)"

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"
# Saved at the end: five records after the header.
[ "$(stat -c %s Pelk.DAT)" = $((464 * 6)) ] || e2e_fail "data file size $(stat -c %s Pelk.DAT)"
e2e_pass
