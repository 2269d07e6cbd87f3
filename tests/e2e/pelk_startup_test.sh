#!/usr/bin/env bash
# The order of the start-up as the user sees it: the language of the
# configuration is in force for the directory messages, the memo and export
# messages come before the background, a missing /D: file is created and read
# as a new data file, the main screen follows; F10 writes the new file.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
# A file where the memo directory should be: it can be neither entered nor created.
touch "$E2E_TMP/blocker"
{
  printf 'SPRACHE=1\r\n'
  printf 'MEMO=%s/blocker/memo/\r\n' "$E2E_TMP"
  printf 'BACKUPNUM=0\r\n'
} > "$prog/Pelk.CFG"

e2e_start -d "$prog" -- ./Pelk /D:New.DAT
e2e_wait_for "Enter a correct path for »MemoDir« in Pelk.Cfg!" || e2e_fail "no memo directory message"
# Nothing of the main screen yet: the background comes after the checks.
e2e_capture | grep -q "░" && e2e_fail "background drawn before the directory checks"
[ -e "$prog/New.DAT" ] || e2e_fail "the command line did not create New.DAT before"
[ -e "$prog/Pelk.LOG" ] && e2e_fail "log written before the directory checks"
e2e_send Space
e2e_wait_for "[OS/2 is good for you]" || e2e_fail "no new-file window"
e2e_capture | grep -q "░" || e2e_fail "no background under the new-file window"
e2e_wait_for "Press any key to continue" || e2e_fail "English key prompt"
e2e_send Space
e2e_wait_for "[   1/   1]" || e2e_fail "main screen not shown"
e2e_wait_for "1Help" || e2e_fail "English key bar"
# The title row: weekday and date at column 2, the time ending at column 79
# (the clock writes it again a moment after the background was drawn).
title_re='^ (Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), [0-9]{2}\.[0-9]{2}\.[0-9]{4} +  Pelk 1\.80 - Address Manager +[0-9]{2}:[0-9]{2}:[0-9]{2} $'
for _ in $(seq 40); do title=$(e2e_row 1); printf '%s\n' "$title" | grep -qE "$title_re" && break; sleep 0.05; done
printf '%s\n' "$title" | grep -qE "$title_re" || e2e_fail "title row: $title"
# The sample address is not marked as the own one: the reminder.
e2e_wait_for "Still no address marked as your own address." || e2e_fail "no own-address reminder"
e2e_wait_for "Please use Alt-E to mark your address." || e2e_fail "reminder line 2"
e2e_send Space
e2e_wait_gone "Still no address" || e2e_fail "reminder stayed"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"
# The new file holds the header and the sample address.
[ "$(stat -c %s "$prog/New.DAT")" = 928 ] || e2e_fail "New.DAT has $(stat -c %s "$prog/New.DAT") bytes"
pelk_header > "$E2E_TMP/header"
cmp -s -n 464 "$prog/New.DAT" "$E2E_TMP/header" || e2e_fail "header record differs"
log=$(LC_ALL=C tr -d '\r' < "$prog/Pelk.LOG" | iconv -f CP850 -t UTF-8 | cut -d' ' -f4-)
first=$(printf '%s\n' "$log" | sed -n 1p)
[ "$first" = "┌ Pelk 1.80 startet" ] || e2e_fail "log starts with: $first"
printf '%s\n' "$log" | sed -n 2p | grep -q "^│ Neue Adressdatei " || e2e_fail "no new-file log line: $log"
[ "$(printf '%s\n' "$log" | tail -n 1)" = "└ Pelk 1.80 beendet" ] || e2e_fail "log ends with: $log"
# English weekday names in the log with SPRACHE=1.
LC_ALL=C grep -qE '^(Su|Mo|Tu|We|Th|Fr|Sa) ' "$prog/Pelk.LOG" || e2e_fail "weekday of the log"
e2e_pass
