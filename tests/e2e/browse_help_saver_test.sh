#!/usr/bin/env bash
# The small commands of the main screen in the real program: F1 paging
# through the key help (and Esc at a page stop), F9's two pages, the sound
# and log switches with their notices and log lines, "*" to the own address,
# and the screen saver starting after SCREENSAVER idle seconds, giving the
# screen back on a key that does nothing else, and starting again.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  pelk_record Adam Anna
  pelk_record Berta ""
  pelk_record Cesar Carl 1
} > Pelk.DAT
printf 'SCREENSAVER=0\r\nBACKUPNUM=0\r\nTAGE=0\r\nSOUND=JA\r\nLOGACTIONS=JA\r\nNOWAITMSG=1500\r\n' >> Pelk.CFG

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[   1/   3]" || e2e_fail "main screen not shown"

# --- F1: pages of 16 lines, a key for the next, the last key closes ---
e2e_send F1
e2e_wait_for "[Tasten-Hilfe]" || e2e_fail "no key help"
e2e_wait_for "Taste weiter Esc zurück" || e2e_fail "continue key bar"
[ "$(e2e_text_at 5 17 36)" = "Alt-#: #1..7 Marker setzen, #=9 Menü" ] || e2e_fail "page 1: $(e2e_row 5)"
[ "$(e2e_text_at 20 17 23)" = "Alt-X: Programm beenden" ] || e2e_fail "page 1 end: $(e2e_row 20)"
e2e_send Space
e2e_wait_for "Ctl-A: Alle Memofiles löschen" || e2e_fail "no page 2"
[ "$(e2e_text_at 5 17 10)" = "----------" ] || e2e_fail "page 2 starts with line 17: $(e2e_row 5)"
e2e_send Down  # any key, extended ones too
e2e_wait_for "Enter: Adresse ändern" || e2e_fail "no page 3"
[ "$(e2e_text_at 8 17 29)" = "↑↓   : vorige/nächste Adresse" ] || e2e_fail "arrow line: $(e2e_row 8)"
e2e_send Space
e2e_wait_for "F11  : Window List" || e2e_fail "no page 4"
[ "$(e2e_text_at 13 17 33)" = "Weitere Infos in »docs/index.htm«" ] || e2e_fail "last line: $(e2e_row 13)"
e2e_send Space
e2e_wait_gone "[Tasten-Hilfe]" || e2e_fail "help did not close after the last page"
e2e_wait_for "1Hilfe" || e2e_fail "main key bar after the help"
# Esc at the first page stop closes at once.
e2e_send F1
e2e_wait_for "[Tasten-Hilfe]" || e2e_fail "no key help (2)"
e2e_send Escape
e2e_wait_gone "[Tasten-Hilfe]" || e2e_fail "Esc did not close the help"
e2e_wait_for "1Hilfe" || e2e_fail "main key bar after Esc"

# --- F9: page 1, any key page 2, any key closes; Esc on page 1 closes ---
e2e_send F9
e2e_wait_for "[Programm Information]" || e2e_fail "no program information"
e2e_wait_for "Compiliert am 16.05.2001" || e2e_fail "page 1 text"
e2e_wait_for "»Winners don't use M\$ products«" || e2e_fail "line 15"
e2e_send Right
e2e_wait_gone "Compiliert am" || e2e_fail "no page 2"
e2e_wait_for "[Programm Information]" || e2e_fail "window closed after page 1"
e2e_send Space
e2e_wait_gone "[Programm Information]" || e2e_fail "page 2 did not close"
e2e_send F9
e2e_wait_for "Compiliert am 16.05.2001" || e2e_fail "no program information (2)"
e2e_send Escape
e2e_wait_gone "[Programm Information]" || e2e_fail "Esc did not close page 1"
e2e_wait_for "1Hilfe" || e2e_fail "main key bar after F9"

# --- switches: Alt-Q off, Ctrl-B on again; Ctrl-L off and on ---
e2e_send M-q
e2e_wait_for "Sounds sind AUSgeschaltet." || e2e_fail "Alt-Q notice"
e2e_wait_for "[Toggle Sound]" || e2e_fail "sound notice title"
e2e_wait_gone "[Toggle Sound]" || e2e_fail "sound notice stayed"
e2e_send C-b
e2e_wait_for "Sounds sind EINgeschaltet." || e2e_fail "Ctrl-B notice"
e2e_wait_gone "[Toggle Sound]" || e2e_fail "sound notice stayed (2)"
e2e_send C-l
e2e_wait_for "Log-File ist AUSgeschaltet." || e2e_fail "Ctrl-L off notice"
e2e_wait_gone "[Toggle Log - File]" || e2e_fail "log notice stayed"
e2e_send C-l
e2e_wait_for "Log-File ist EINgeschaltet." || e2e_fail "Ctrl-L on notice"
e2e_wait_gone "[Toggle Log - File]" || e2e_fail "log notice stayed (2)"
grep -a -q "Schalte Log - File aus" Pelk.LOG || e2e_fail "no closing log line"
grep -a -q "Schalte Log - File ein" Pelk.LOG || e2e_fail "no opening log line"

# --- "*": to the own address (Cesar), no box ---
e2e_send_text '*'
e2e_wait_for "[   3*   3]" || e2e_fail "* did not go to the own address"
[ "$(e2e_text_at 6 15 6)" = "Cesar " ] || e2e_fail "own address not shown"

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"

# --- the screen saver after 2 idle seconds, and "*" without an own address ---
{
  pelk_header
  pelk_record Adam Anna
  pelk_record Berta ""
} > Pelk.DAT
printf 'SCREENSAVER=2\r\nBACKUPNUM=0\r\nTAGE=0\r\nSOUND=NEIN\r\n' >> Pelk.CFG
e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "Noch immer keine Adresse als eigene Adresse" || e2e_fail "no own-address reminder"
e2e_send Space
e2e_wait_for "[   1/   2]" || e2e_fail "main screen not shown (2)"
e2e_send_text '*'
e2e_wait_for "Keine eigene Adresse markiert!" || e2e_fail "no error box for *"
e2e_wait_for "[Fehler]" || e2e_fail "error box title"
e2e_send Space
e2e_wait_gone "[Fehler]" || e2e_fail "error box stayed"
start=$SECONDS
e2e_wait_for "Screen Saver aktiv" 8 || e2e_fail "no screen saver"
[ $((SECONDS - start)) -ge 1 ] || e2e_fail "screen saver came too early"
e2e_wait_for "»Winners don't use M\$ products«" || e2e_fail "saver line 2"
screen=$(e2e_capture)
printf '%s\n' "$screen" | grep -q "Pelk 1.80 - Adressen" && e2e_fail "title row still shown"
printf '%s\n' "$screen" | grep -q "1Hilfe" && e2e_fail "key bar still shown"
# The clock is stopped: row 1 stays empty while the saver runs.
sleep 1.2
e2e_row 1 | grep -qE '[0-9]{2}:[0-9]{2}:[0-9]{2}|[0-9]{2}\.[0-9]{2}\.[0-9]{4}' && e2e_fail "clock wrote row 1: $(e2e_row 1)"
# A letter ends it and is not taken as a quick search.
e2e_send_text b
e2e_wait_for "1Hilfe" || e2e_fail "main screen not back after a key"
e2e_wait_for "Pelk 1.80 - Adressen Verwaltung" || e2e_fail "title not back"
e2e_wait_gone "Screen Saver aktiv" || e2e_fail "saver text left on screen"
[ "$(e2e_text_at 6 15 5)" = "Adam " ] || e2e_fail "the key was used: $(e2e_row 6)"
e2e_wait_for "[   1/   2]" || e2e_fail "counter after the saver"
# Idle again: the saver comes back.
e2e_wait_for "Screen Saver aktiv" 8 || e2e_fail "screen saver did not start again"
e2e_send Space
e2e_wait_for "1Hilfe" || e2e_fail "main screen not back (2)"

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk (2)"
[ "$code" = 0 ] || e2e_fail "exit code $code (2)"
e2e_pass
