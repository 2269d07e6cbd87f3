#!/usr/bin/env bash
# A whole session of Pelk on a prepared data file: navigate, quick search
# with its timeout, group toggle, jump marks, delete (refused answer, then
# Del-Del), add and edit through the form, Shift-F2, F10. The data file is
# checked byte for byte, the deleted-address file and the log line by line.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  pelk_record Adam Anton 1 0 "030 111"
  pelk_record Berta Bauer 0 2
  pelk_record Meier Hans
  pelk_record Muster Max
} > Pelk.DAT

# White on cyan is the dialog colour.
dialog_sgr="fg=97 bg=46"

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[   1*   4]" || e2e_fail "main screen not shown"
[ "$(e2e_text_at 6 15 4)" = "Adam" ] || e2e_fail "first address not Adam"
[ "$(e2e_text_at 24 2 6)" = "1Hilfe" ] || e2e_fail "main key bar missing"
# The title row: weekday and date at column 2, the time ending at column 79
# (the clock writes it again a moment after the background was drawn).
title_re='^ (Sonntag|Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag), [0-9]{2}\.[0-9]{2}\.[0-9]{4} +  Pelk 1\.80 - Adressen Verwaltung +[0-9]{2}:[0-9]{2}:[0-9]{2} $'
for _ in $(seq 40); do title=$(e2e_row 1); printf '%s\n' "$title" | grep -qE "$title_re" && break; sleep 0.05; done
printf '%s\n' "$title" | grep -qE "$title_re" || e2e_fail "title row: $title"

e2e_send Down
e2e_wait_for "[   2/   4]" || e2e_fail "Down did not move"
[ "$(e2e_text_at 6 15 5)" = "Berta" ] || e2e_fail "Down: not Berta"
[ "$(e2e_text_at 18 8 3)" = "[2]" ] || e2e_fail "group mark of Berta"

# Quick search: "mu" finds Muster and shows the typed text in the dialog colour.
e2e_send_text m
e2e_wait_for "[   3/   4]" || e2e_fail "m did not find Meier"
e2e_send_text u
e2e_wait_for "[   4/   4]" || e2e_fail "mu did not find Muster"
[ "$(e2e_text_at 6 15 6)" = "MUster" ] || e2e_fail "search text not shown over the name"
[ "$(e2e_sgr_at 6 15)" = "$dialog_sgr" ] || e2e_fail "highlight colour: $(e2e_sgr_at 6 15)"
# After five seconds without a key the highlight goes.
sleep 5.3
e2e_wait_for "Muster" || e2e_fail "name lost"
# (A coloured capture repeats no colour at the start of a line, so look for
# the dialog background anywhere in the row instead.)
e2e_capture_color | sed -n 6p | grep -q $'\e\[46m' && e2e_fail "highlight not removed"

# Group 3 and jump mark 2 for Muster.
e2e_send C-F3
e2e_wait_for "[3]═" || e2e_fail "Ctrl-F3 did not set group 3"
e2e_send M-2
e2e_wait_for "[■ 2]" || e2e_fail "Alt-2 did not set mark 2"
e2e_send Home
e2e_wait_for "[   1*   4]" || e2e_fail "Home"
e2e_send M-2
e2e_wait_for "[   4/   4]" || e2e_fail "Alt-2 did not jump to the marked address"

# Delete Meier: N keeps it, Del at the question deletes.
e2e_send Up
e2e_wait_for "[   3/   4]" || e2e_fail "Up"
e2e_send DC
e2e_wait_for "Soll Meier wirklich gelöscht werden?" || e2e_fail "no delete question"
e2e_wait_for "[J]a [N]ein" || e2e_fail "no answer line"
e2e_send_text n
e2e_wait_gone "wirklich gelöscht" || e2e_fail "question stayed"
[ "$(e2e_text_at 18 64 9)" = "   3/   4" ] || e2e_fail "N deleted"
e2e_send DC
e2e_wait_for "Soll Meier wirklich gelöscht werden?" || e2e_fail "no delete question (2)"
e2e_send DC
e2e_wait_for "[   2/   3]" || e2e_fail "Del did not delete"
[ "$(e2e_text_at 6 15 5)" = "Berta" ] || e2e_fail "after the deletion the previous address is shown"

# A new address through the form.
e2e_send IC
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no edit form"
e2e_send_text zander
e2e_send Tab
e2e_send_text zoe
e2e_wait_for "zoe" || e2e_fail "typing in the form"
e2e_send M-s
e2e_wait_for "1Hilfe" || e2e_fail "form did not close"
e2e_wait_for "[   4/   4]" || e2e_fail "new address not counted"
[ "$(e2e_text_at 6 15 6)" = "Zander" ] || e2e_fail "new address not shown capitalised"

# Edit Adam's first name.
e2e_send Home
e2e_wait_for "[   1*   4]" || e2e_fail "Home (2)"
e2e_send Enter
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no edit form (2)"
e2e_send Tab
e2e_send_text toni
e2e_wait_for "toni" || e2e_fail "typing in the form (2)"
e2e_send M-s
e2e_wait_for "1Hilfe" || e2e_fail "form did not close (2)"
e2e_wait_for "Toni" || e2e_fail "edited first name not shown"

# Save with Shift-F2: the file holds exactly the list.
e2e_send S-F2
expected="$E2E_TMP/expected.DAT"
{
  pelk_header
  pelk_record Adam Toni 1 0 "030 111"
  pelk_record Berta Bauer 0 2
  pelk_record Muster Max 4 4
  pelk_fields Zander Zoe "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" 0 "" 0
} > "$expected"
for _ in $(seq 100); do cmp -s Pelk.DAT "$expected" && break; sleep 0.05; done
if ! cmp -s Pelk.DAT "$expected"; then
  cmp -l Pelk.DAT "$expected" | head -20 >&2
  e2e_fail "data file after Shift-F2 differs"
fi
[ -e 'Pelk.$$$' ] && e2e_fail "journal left after the write"
[ -w Pelk.DAT ] && [ "$(id -u)" != 0 ] && e2e_fail "data file writable between writes"

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_wait_for "»Winners don't use Windows«" || e2e_fail "no red box"
e2e_capture | grep -q "abgebrochen" && e2e_fail "abort line after an orderly quit"
cmp -s Pelk.DAT "$expected" || e2e_fail "data file changed by F10"

# The deleted address, byte for byte.
pelk_record Meier Hans > "$E2E_TMP/deleted.DAT"
cmp -s DELETE.DAT "$E2E_TMP/deleted.DAT" || e2e_fail "DELETE.DAT differs"

# The log: code page 850 box characters, weekday, date and time, the events.
stamp='(So|Mo|Di|Mi|Do|Fr|Sa) [0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} '
log=$(LC_ALL=C tr -d '\r' < Pelk.LOG | iconv -f CP850 -t UTF-8)
events=$(printf '%s\n' "$log" | sed -E "s/^$stamp//")
[ "$(printf '%s\n' "$log" | grep -cEv "^$stamp")" = 0 ] || e2e_fail "log line without stamp: $log"
want="┌ Pelk 1.80 startet
│ Lese Daten aus $(printf '%s' "..${prog: -18}/Pelk.DAT" | sed 's/^\.\.\(.\{18\}\).*/..\1/')
│ Loesche Meier Hans
│ Neue Adresse Zander Zoe
│ Bearbeite Adam Toni
└ Pelk 1.80 beendet"
first=$(printf '%s\n' "$events" | sed -n 1p)
[ "$first" = "┌ Pelk 1.80 startet" ] || e2e_fail "first log line: $first"
printf '%s\n' "$events" | sed -n 2p | grep -q "^│ Lese Daten aus \.\..*Pelk\.DAT$" || e2e_fail "read line: $events"
rest=$(printf '%s\n' "$events" | sed -n '3,$p')
want_rest=$(printf '%s\n' "$want" | sed -n '3,$p')
[ "$rest" = "$want_rest" ] || e2e_fail "log events:
$rest
--- wanted:
$want_rest"
LC_ALL=C grep -c $'\r$' Pelk.LOG >/dev/null || e2e_fail "log lines without CR LF"
e2e_pass
