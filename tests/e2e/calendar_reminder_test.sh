#!/usr/bin/env bash
# Pelk on a faked date (Sunday, 30 December 2001): the birthday reminder at
# start for a birthday tomorrow and one today, the calendar with paging, the
# holiday list and the facts of today, and Alt-T with a new number of days.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

command -v faketime >/dev/null 2>&1 || { echo "SKIP: faketime missing"; exit 0; }
# faketime preloads a library: a Pelk linked statically (a release build)
# has no loader to take it.
if command -v readelf >/dev/null 2>&1 && ! readelf -l "$PELK_BIN/Pelk" | grep -q 'program interpreter'; then
  echo "SKIP: $PELK_BIN/Pelk is linked statically, faketime cannot set its date"
  exit 0
fi

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
# pelk_fields Name Vorname Strasse PLZ Ort Land Tel1 Tel2 Tel3 K1 K2 K3 Fax Geboren User1 User2 User0 eMail Kennung Memo Gruppen
{
  pelk_header
  pelk_fields Adam Anton "" "" "" D "" "" "" "" "" "" "" "" "" "" "" "" 1 "" 0
  pelk_fields Berta Bauer "" "" "" D "" "" "" "" "" "" "" "31.12.1970" "" "" "" "" 0 "" 0
  pelk_fields Meier Hans "" "" "" D "" "" "" "" "" "" "" "05.01.1980" "" "" "" "" 0 "" 0
  pelk_fields Muster Max "" "" "" D "" "" "" "" "" "" "" "30.12.1960" "" "" "" "" 0 "" 0
} > Pelk.DAT

# The sanitizer runtime of a test build must not insist on coming first
# before faketime's preloaded library.
asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
e2e_start -d "$prog" -e "ASAN_OPTIONS=$asan" -e FAKETIME_DONT_FAKE_MONOTONIC=1 -- \
  faketime -f '@2001-12-30 10:00:00' ./Pelk

# TAGE=3: Berta tomorrow, then Muster today; Meier in 6 days is not shown.
e2e_wait_for 'Nicht vergessen! Morgen ist`s soweit' 15 || e2e_fail "no reminder for tomorrow"
e2e_wait_for 'Esc = Abbruch, weiter mit `ner Taste' || e2e_fail "no key line"
[ "$(e2e_text_at 6 15 5)" = "Berta" ] || e2e_fail "reminder does not show Berta"
e2e_row 20 | grep -qF 'Nicht vergessen! Morgen ist`s soweit' || e2e_fail "reminder text not on row 20"
e2e_row 21 | grep -qF 'Esc = Abbruch' || e2e_fail "key line not on row 21"
e2e_send Space
e2e_wait_for 'Heute gibt`s was zu feiern' || e2e_fail "no reminder for today"
[ "$(e2e_text_at 6 15 6)" = "Muster" ] || e2e_fail "reminder does not show Muster"
e2e_send Space
e2e_wait_gone 'Heute gibt`s' || e2e_fail "reminder stayed"
e2e_wait_for "[   1*   4]" || e2e_fail "main screen not on the first address"
[ "$(e2e_text_at 6 15 4)" = "Adam" ] || e2e_fail "current address changed by the reminder"
e2e_capture | grep -q "Meier" && e2e_fail "Meier shown"

# The calendar: December 2001 between November and January, today marked.
e2e_send F5
e2e_wait_for "[Kalender]" || e2e_fail "no calendar"
[ "$(e2e_text_at 7 10 13)" = "November 2001" ] || e2e_fail "slot 1: $(e2e_row 7)"
[ "$(e2e_text_at 7 33 13)" = "Dezember 2001" ] || e2e_fail "slot 2: $(e2e_row 7)"
[ "$(e2e_text_at 7 56 11)" = "Januar 2002" ] || e2e_fail "slot 3: $(e2e_row 7)"
[ "$(e2e_text_at 15 5 2)" = "So" ] || e2e_fail "Sunday row: $(e2e_row 15)"
[ "$(e2e_text_at 15 47 3)" = " 30" ] || e2e_fail "30 December: $(e2e_row 15)"
# A Sunday (label colour, yellow on blue) with the bright-background bit.
[ "$(e2e_sgr_at 15 49)" = "fg=93 bg=104" ] || e2e_fail "today's colour: $(e2e_sgr_at 15 49)"
[ "$(e2e_sgr_at 15 45)" = "fg=93 bg=44" ] || e2e_fail "a Sunday's colour: $(e2e_sgr_at 15 45)"
# The stardate in row 1 while the calendar is open.
for _ in $(seq 40); do sd=$(e2e_text_at 1 59 12); [[ $sd =~ ^\[-30\]778[0-9]\.[0-9]{2}$ ]] && break; sleep 0.05; done
[[ $sd =~ ^\[-30\]778[0-9]\.[0-9]{2}$ ]] || e2e_fail "stardate: '$sd'"

e2e_send Right
e2e_wait_for "Februar 2002" || e2e_fail "Right did not page"
[ "$(e2e_text_at 7 33 11)" = "Januar 2002" ] || e2e_fail "Right: $(e2e_row 7)"
e2e_send Left
e2e_wait_gone "Februar 2002" || e2e_fail "Left did not page back"
e2e_send Up
e2e_wait_for "Dezember 2002" || e2e_fail "Up did not go a year on"
e2e_send Down
e2e_wait_for "Dezember 2001" || e2e_fail "Down did not go a year back"

e2e_send_text f
e2e_wait_for "[Feiertage in Baden Würtemberg]" || e2e_fail "no holiday list"
e2e_wait_for "25.12.2001 1. Weihnachtsfeiertag" || e2e_fail "no Christmas"
e2e_wait_for "[Arbeitstage 2001]" || e2e_fail "no working days"
e2e_wait_for "nicht bundeseinheitlicher Feiertag" || e2e_fail "no holiday key bar"
e2e_send Space
e2e_wait_gone "[Feiertage in" || e2e_fail "holiday list stayed"
e2e_wait_for "Dezember 2001" || e2e_fail "calendar lost under the holiday list"

e2e_send_text i
e2e_wait_for "[Info für heute]" || e2e_fail "no info window"
e2e_wait_for "Tage seit 1.1.2001: 364" || e2e_fail "day of the year"
e2e_wait_for "Steinbock (22.12.-20.1.)" || e2e_fail "zodiac"
e2e_send Space
e2e_wait_gone "[Info für heute]" || e2e_fail "info window stayed"

e2e_send Escape
e2e_wait_gone "[Kalender]" || e2e_fail "Esc did not close the calendar"
e2e_wait_for "[   1*   4]" || e2e_fail "main screen not back"
[ "$(e2e_text_at 24 2 6)" = "1Hilfe" ] || e2e_fail "main key bar missing after the calendar"
for _ in $(seq 20); do sd=$(e2e_text_at 1 59 12); [ "$sd" = "            " ] && break; sleep 0.05; done
[ "$sd" = "            " ] || e2e_fail "stardate not removed: '$sd'"

# Alt-T with 0 days: only today's birthday.
e2e_send M-t
e2e_wait_for "[Geburtstags Erinnerung]" || e2e_fail "no Alt-T window"
e2e_wait_for "Erinnerung erfolgt 3 Tage im Vorraus (TAGE=3)" || e2e_fail "Alt-T: current value"
e2e_wait_for "Bitte neuen Wert für TAGE eingeben : 3" || e2e_fail "Alt-T: field"
e2e_send_text 0
e2e_send Enter
e2e_wait_for 'Heute gibt`s was zu feiern' || e2e_fail "Alt-T 0: no reminder for today"
[ "$(e2e_text_at 6 15 6)" = "Muster" ] || e2e_fail "Alt-T 0: not Muster"
e2e_send Escape
e2e_wait_gone 'Heute gibt`s' || e2e_fail "Esc did not end the reminder"
e2e_wait_for "[   1*   4]" || e2e_fail "main screen not back after Alt-T"
[ "$(e2e_text_at 6 15 4)" = "Adam" ] || e2e_fail "Alt-T changed the current address"

e2e_send F10
code=$(e2e_wait_exit 15) || e2e_fail "Pelk did not end"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_pass
