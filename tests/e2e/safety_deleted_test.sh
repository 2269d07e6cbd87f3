#!/usr/bin/env bash
# DELETE.DAT: with KEEPDELADR on, a deleted address is appended to it
# beside the program; with KEEPDELADR off the file is not touched.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
data="$prog/Pelk.DAT"
deleted="$prog/DELETE.DAT"

# delete_second: shows the second address ("Person") and deletes it with Del, J.
delete_second() {
  e2e_start -d "$prog" -- "$prog/Pelk"
  e2e_wait_for "10Ende" || e2e_fail "$1: main screen not shown"
  e2e_send PgDn
  e2e_wait_for "Person" || e2e_fail "$1: second address not shown"
  e2e_send DC
  e2e_wait_for "wirklich gelöscht werden?" || e2e_fail "$1: no delete question"
  e2e_send j
  e2e_wait_gone "wirklich gelöscht werden?" || e2e_fail "$1: question did not close"
  e2e_send F10
  code=$(e2e_wait_exit) || e2e_fail "$1: Pelk did not end on F10"
  [ "$code" = 0 ] || e2e_fail "$1: exit code $code"
}

safety_config "$prog" BACKUPNUM=0 SOUND=NEIN SCREENSAVER=0 TAGE=0 KEEPDELADR=JA
safety_data_file "$data" 4
delete_second "KEEPDELADR on"
[ -f "$deleted" ] || e2e_fail "KEEPDELADR on: no DELETE.DAT"
[ "$(stat -c %s "$deleted")" = 464 ] || e2e_fail "DELETE.DAT holds $(stat -c %s "$deleted") bytes, not one record"
[ "$(head -c 7 "$deleted" | tail -c 6)" = "Person" ] || e2e_fail "DELETE.DAT does not hold the deleted address"
[ "$(stat -c %s "$data")" = $((4 * 464)) ] || e2e_fail "the data file did not lose the address"
delete_second "KEEPDELADR on, second deletion"
[ "$(stat -c %s "$deleted")" = 928 ] || e2e_fail "DELETE.DAT did not grow by one record"

safety_config "$prog" KEEPDELADR=NEIN
before=$(md5sum < "$deleted")
delete_second "KEEPDELADR off"
[ "$(md5sum < "$deleted")" = "$before" ] || e2e_fail "KEEPDELADR off changed DELETE.DAT"
[ "$(stat -c %s "$data")" = $((2 * 464)) ] || e2e_fail "KEEPDELADR off: the address was not deleted"
rm -f "$deleted"
safety_data_file "$data" 4
delete_second "KEEPDELADR off, no file"
[ -e "$deleted" ] && e2e_fail "KEEPDELADR off created DELETE.DAT"
e2e_pass
