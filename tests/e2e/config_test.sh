#!/usr/bin/env bash
# The configuration file at start-up: the shipped Pelk.CFG gives no error
# window and the default directories appear beside the program; a missing
# file and an unknown key show their windows over the background, and the
# start goes on after a key.
. "$(dirname "$0")/lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -e "$prog/Pelk.CFG" ] || e2e_fail "the build did not place Pelk.CFG beside the programs"

# First start with the shipped configuration.
e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "Pelk 1.80 - Adressen Verwaltung" || e2e_fail "no title: $E2E_LAST_SCREEN"
e2e_wait_for "Made in Germany" || e2e_wait_for "Hilfe" || e2e_fail "start-up did not get past the configuration: $E2E_LAST_SCREEN"
screen=$(e2e_capture)
case "$screen" in
  *"Fehler/Error"*) e2e_fail "shipped Pelk.CFG shows an error window:
$screen" ;;
esac
for d in BACKUP EXPORT MEMO; do
  [ -d "$prog/$d" ] || e2e_fail "directory $d not created beside the program"
done

# A configuration file that does not exist.
e2e_start -d "$prog" -- ./Pelk /C:Fehlt.CFG
e2e_wait_for "Using default values." || e2e_fail "no missing-file window: $E2E_LAST_SCREEN"
e2e_wait_for "Kann Konfigurationsdatei »Fehlt.CFG« nicht laden!" || e2e_fail "missing-file text"
e2e_wait_for "Cannot open »Fehlt.CFG«!" || e2e_fail "missing-file English text"
# Window of 9 + 43 = 52 columns centred: frame from column 14 to 66, rows 8 to 17.
[ "$(e2e_text_at 8 14 1)" = "╔" ] || e2e_fail "window corner: $(e2e_row 8)"
[ "$(e2e_text_at 8 66 1)" = "╗" ] || e2e_fail "window corner: $(e2e_row 8)"
# Over the background screen.
[ "$(e2e_text_at 3 1 10)" = "░░░░░░░░░░" ] || e2e_fail "no background: $(e2e_row 3)"
e2e_send Space
e2e_wait_gone "Using default values." || e2e_fail "window stays after a key"

# An unknown key: its line, upper-cased, in the token window; the lines
# after it are read (English from then on).
printf 'foo = Bar\r\nSprache = 1\r\n' > "$prog/Eigen.CFG"
e2e_start -d "$prog" -- ./Pelk /c:Eigen.CFG
e2e_wait_for "[Token Fehler/Error]" || e2e_fail "no token window: $E2E_LAST_SCREEN"
e2e_wait_for "Unbekanntes Token in »Eigen.CFG«!" || e2e_fail "token window text"
[ "$(e2e_text_at 12 36 9)" = "FOO = BAR" ] || e2e_fail "token line: $(e2e_row 12)"
[ "$(e2e_text_at 14 30 21)" = "Weiter mit 'ner Taste" ] || e2e_fail "key prompt: $(e2e_row 14)"
e2e_send Space
e2e_wait_for "Pelk 1.80 - Address Manager" || e2e_fail "SPRACHE after the unknown line not read: $E2E_LAST_SCREEN"
e2e_pass
