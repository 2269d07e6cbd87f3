#!/usr/bin/env bash
# The data file in the whole program: a missing file gives the new-file
# window and, after F10, a file of header and sample address without write
# bits; a torn file ends Pelk after "[Lese Fehler]" and stays as it was; a
# file of more than 9999 addresses is shown read-only and never written.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
[ -x ./Pelk ] || e2e_fail "Pelk not built in $PELK_BIN"

# The reminders at the entry of the main loop: a birthday reminder may come
# first (the sample birthday can be near on the day the test runs), then the
# one for the missing own address. Answers them so that the main loop reads
# the next key.
pass_reminders() {
  local end=$((SECONDS + 20)) screen
  while :; do
    screen=$(e2e_capture)
    if grep -qF "Noch immer keine Adresse" <<<"$screen"; then
      e2e_send x
      e2e_wait_gone "Noch immer keine Adresse" || return 1
      return 0
    fi
    grep -qF "weiter mit \`ner Taste" <<<"$screen" && { e2e_send Escape; sleep 0.3; }
    [ $SECONDS -ge $end ] && return 1
    sleep 0.05
  done
}

# --- missing data file ---
rm -f Pelk.DAT
e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[OS/2 is good for you]" || e2e_fail "no new-file window"
e2e_wait_for "Erzeuge neue Datei." || e2e_fail "new-file text"
e2e_send x
e2e_wait_for "Mustermann" || e2e_fail "sample address not shown"
pass_reminders || e2e_fail "no own-address reminder"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = "0" ] || e2e_fail "exit code $code"
[ "$(stat -c %s Pelk.DAT)" = "928" ] || e2e_fail "new file size $(stat -c %s Pelk.DAT)"
[ "$(head -c 22 Pelk.DAT | tail -c 21)" = "PelkDatenVersion 1.80" ] || e2e_fail "no header written"
mode=$(stat -c %a Pelk.DAT)
[ $((8#$mode & 8#222)) = 0 ] || e2e_fail "data file keeps write bits: $mode"
grep -qa "Neue Adressdatei" Pelk.LOG || e2e_fail "no log line for the new file"
ls | grep -q '\.tmp$' && e2e_fail "temporary file left behind"

# --- torn data file ---
{ pelk_header; pelk_record Adam Anton; printf 'xyz'; } > Pelk.DAT
cp Pelk.DAT "$E2E_TMP/torn.DAT"
e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[Lese Fehler]" || e2e_fail "no read error window"
e2e_wait_for "Daten Format, oder die Datei ist defekt!" || e2e_fail "read error text"
e2e_send x
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end after the read error"
[ "$code" = "0" ] || e2e_fail "exit code $code after the read error"
cmp -s Pelk.DAT "$E2E_TMP/torn.DAT" || e2e_fail "torn file changed"

# --- more addresses than the list holds ---
pelk_record Zorro Zeta > one.rec
cp one.rec many.rec
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13; do cat many.rec many.rec > twice.rec; mv twice.rec many.rec; done  # 8192
{ pelk_header; cat many.rec; head -c $((1809 * 464)) many.rec; } > Pelk.DAT  # 10001 addresses
rm -f one.rec many.rec
cp Pelk.DAT "$E2E_TMP/full.DAT"
e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[Achtung]" || e2e_fail "no warning for the over-full file"
e2e_wait_for "nicht geschrieben." || e2e_fail "warning text"
e2e_send x
e2e_wait_for "9999]" || e2e_fail "main screen with 9999 addresses not shown"
pass_reminders || e2e_fail "no own-address reminder"
e2e_send M-1   # a jump mark sets DataModified
e2e_wait_for "[■ 1]" || e2e_fail "jump mark not set"
e2e_send F10
code=$(e2e_wait_exit 30) || e2e_fail "F10 did not end Pelk"
[ "$code" = "0" ] || e2e_fail "exit code $code"
cmp -s Pelk.DAT "$E2E_TMP/full.DAT" || e2e_fail "over-full file was written"

e2e_pass
