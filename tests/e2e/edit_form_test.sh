#!/usr/bin/env bash
# The edit form in the real program: its help window, a rejected and an
# accepted birthday, the save question after Esc (J saves, N discards), the
# own-address mark, a new address dropped by Esc and one that first lacks its
# name. The data file is checked byte for byte after Shift-F2.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  pelk_record Meier Hans 1
  pelk_record Rarir Rudi
} > Pelk.DAT

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[   1*   2]" || e2e_fail "main screen not shown"

# Enter opens the form with its key bar; F1 shows the help over it.
e2e_send Enter
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no edit form"
[ "$(e2e_text_at 24 2 8)" = "F1 Hilfe" ] || e2e_fail "form key bar"
e2e_send F1
e2e_wait_for "[Hilfe]" || e2e_fail "no help window"
[ "$(e2e_text_at 6 18 26)" = "Ctrl-→:        Wort rechts" ] || e2e_fail "help row 2: $(e2e_row 6)"
[ "$(e2e_text_at 24 2 12)" = "Taste weiter" ] || e2e_fail "continue key bar: $(e2e_row 24)"
e2e_send Space
e2e_wait_gone "[Hilfe]" || e2e_fail "help stayed"
e2e_wait_for "F1 Hilfe" || e2e_fail "form key bar not back"

# To the birthday (field 14): an impossible date is refused and emptied.
for _ in $(seq 13); do e2e_send Tab; done
e2e_send_text "31.02.2001"
e2e_send Tab
e2e_wait_for "Falsches Datum eingegeben!" || e2e_fail "no date error"
e2e_wait_for "Fehler" || e2e_fail "date error title"
e2e_send Space
e2e_wait_gone "Falsches Datum" || e2e_fail "date error stayed"
[ "$(e2e_text_at 12 15 10)" = "          " ] || e2e_fail "rejected date not emptied: $(e2e_row 12)"
# The field is still selected: a two-digit year is this century's.
e2e_send_text "7.3.85"
e2e_send Tab
year=$(date +%Y)
want_date="07.03.${year:0:2}85"
e2e_wait_for "$want_date" || e2e_fail "date not re-formatted: $(e2e_row 12)"

# Esc after the change asks (in German); J saves.
e2e_send Escape
e2e_wait_for "Adresse wurde geändert. Daten speichern?" || e2e_fail "no save question"
e2e_wait_for "[Achtung]" || e2e_fail "save question title"
e2e_send_text j
e2e_wait_for "1Hilfe" || e2e_fail "J did not leave the form"
[ "$(e2e_text_at 12 15 10)" = "$want_date" ] || e2e_fail "birthday not kept"

# A change discarded with Esc and N.
e2e_send Enter
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no edit form (2)"
e2e_send_text "xx"
e2e_wait_for "xx  " || e2e_fail "typing did not replace the name"
e2e_send Escape
e2e_wait_for "Daten speichern?" || e2e_fail "no save question (2)"
e2e_send_text n
e2e_wait_for "1Hilfe" || e2e_fail "N did not leave the form"
[ "$(e2e_text_at 6 15 6)" = "Meier " ] || e2e_fail "discarded change shown: $(e2e_row 6)"

# Alt-E moves the own-address mark to Rarir.
e2e_send Down
e2e_wait_for "[   2/   2]" || e2e_fail "Down"
e2e_send M-e
e2e_wait_for 'Soll diese Adresse als "eigene Adresse" markiert werden ?' || e2e_fail "no own-address question"
e2e_send_text j
e2e_wait_for "[   2*   2]" || e2e_fail "own address not marked"

# Ins, then Esc at once: nothing is added, no question.
e2e_send IC
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no form for a new address"
e2e_send Escape
e2e_wait_for "[   2*   2]" || e2e_fail "empty new address not dropped"
e2e_capture | grep -q "Daten speichern" && e2e_fail "question for an empty new address"

# Ins with only a first name: Alt-S asks for the name first.
e2e_send IC
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no form for a new address (2)"
e2e_send Tab
e2e_send_text "vor"
e2e_send M-s
e2e_wait_for 'Der "Name" MUSS eingegeben werden!' || e2e_fail "no name message"
e2e_send Space
e2e_wait_gone "MUSS eingegeben" || e2e_fail "name message stayed"
e2e_send_text "neu"
e2e_wait_for "neu  " || e2e_fail "editing did not go on at the name"
e2e_send M-s
e2e_wait_for "[   2/   3]" || e2e_fail "new address not in place"
[ "$(e2e_text_at 6 15 4)" = "Neu " ] || e2e_fail "new address not capitalised: $(e2e_row 6)"

e2e_send S-F2
expected="$E2E_TMP/expected.DAT"
{
  pelk_header
  pelk_fields Meier Hans "" "" "" D "" "" "" "" "" "" "" "$want_date" "" "" "" "" 0 "" 0
  pelk_fields Neu Vor "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" 0 "" 0
  pelk_record Rarir Rudi 1
} > "$expected"
for _ in $(seq 100); do cmp -s Pelk.DAT "$expected" && break; sleep 0.05; done
if ! cmp -s Pelk.DAT "$expected"; then
  cmp -l Pelk.DAT "$expected" | head -20 >&2
  e2e_fail "data file after Shift-F2 differs"
fi

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"

log=$(LC_ALL=C tr -d '\r' < Pelk.LOG | iconv -f CP850 -t UTF-8)
printf '%s\n' "$log" | grep -q "│ Bearbeite Meier Hans$" || e2e_fail "no edit log line: $log"
printf '%s\n' "$log" | grep -q "│ Neue Adresse Neu Vor$" || e2e_fail "no new-address log line: $log"
[ "$(printf '%s\n' "$log" | grep -c 'Bearbeite')" = 1 ] || e2e_fail "discarded edit logged: $log"
e2e_pass
