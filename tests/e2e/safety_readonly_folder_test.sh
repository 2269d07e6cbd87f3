#!/usr/bin/env bash
# A data file that is writable in a folder that is not (a shared folder):
# editing must work. The journal goes to ~/.local/state/pelk/, the data file
# is rewritten in place, the log says so, the instance lock is kept in the
# state folder too, and a crash before the write leaves
# the edit in that journal for the next start. As root the programs run as
# "nobody", who may not write the folder.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
safety_config "$prog" SOFORTSICHERN=NEIN LOGACTIONS=JA SOUND=NEIN SCREENSAVER=0 TAGE=0 BACKUPNUM=0
shared="$E2E_TMP/shared"
home="$E2E_TMP/home"
mkdir -p "$shared" "$home"
data="$shared/Adressen.DAT"
safety_data_file "$data" 3
chmod 0644 "$data"
run=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv missing"; exit 0; }
  chmod 0755 "$E2E_TMP"
  chown -R 65534:65534 "$prog" "$home" "$data"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
chmod 0555 "$shared"
state="$home/.local/state/pelk"


start() {
  e2e_start -d "$prog" -e HOME="$home" -- "${run[@]}" "$prog/Pelk" "/D:$data"
}

# An edit, saved and then written on F10.
start
e2e_wait_for "10Ende" || e2e_fail "main screen not shown"
ls "$state"/*Adressen.DAT.lock >/dev/null 2>&1 || e2e_fail "no instance lock in the state folder"
safety_edit_note "FolderEdit"
grep -qaF "FolderEdit" "$state"/*.\$\$\$ 2>/dev/null || e2e_fail "the edit is in no journal under $state"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end on F10"
[ "$code" = 0 ] || e2e_fail "exit code $code"
grep -qaF "FolderEdit" "$data" || e2e_fail "the edit is not in the data file"
why=$(safety_valid_data_file "$data") || e2e_fail "data file damaged: $why"
[ "$(ls -A "$shared")" = "Adressen.DAT" ] || e2e_fail "new names in the folder: $(ls -A "$shared")"
ls "$state"/*.\$\$\$ >/dev/null 2>&1 && e2e_fail "journal left after the write"
grep -qaF "Schreibe direkt in $data" "$prog/Pelk.LOG" || e2e_fail "the log does not say the file was written in place"

# An edit and a crash: the next start offers it from the state folder.
start
e2e_wait_for "10Ende" || e2e_fail "main screen of the second run not shown"
safety_edit_note "CrashEdit"
pid=$(e2e_pid) || e2e_fail "no process id"
kill -KILL "$pid"
e2e_wait_exit >/dev/null || e2e_fail "Pelk not killed"
start
e2e_wait_for "Sollen die Einträge übernommen werden?" || e2e_fail "the journal in the state folder was not offered"
e2e_send j
e2e_wait_for "10Ende" || e2e_fail "main screen after the recovery not shown"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end on F10 after the recovery"
[ "$code" = 0 ] || e2e_fail "exit code $code after the recovery"
grep -qaF "\$\$\$CrashEdit" "$data" || e2e_fail "the recovered edit is not in the data file"
chmod 0755 "$shared"
e2e_pass
