#!/usr/bin/env bash
# Disk full: the data file lies on a small tmpfs. A save that cannot fit ends
# the program and leaves the previous data file whole:
#  1. too little free space for the file: the free-space check shows the
#     fatal-error screen before anything is written;
#  2. the check passes but the new file does not fit beside the old one (the
#     replacement needs both at once): the write fails with "disk full" and
#     the run ends with the runtime error report.
# Mounting needs root; other users skip the test.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"

if [ "$(id -u)" != 0 ]; then
  echo "SKIP: safety_diskfull_test needs root to mount a small tmpfs"
  exit 0
fi
e2e_init
mnt="$E2E_TMP/small"
mkdir -p "$mnt"
if ! mount -t tmpfs -o size=192k tmpfs "$mnt" 2>"$E2E_TMP/mount.err"; then
  echo "SKIP: safety_diskfull_test cannot mount a tmpfs here: $(cat "$E2E_TMP/mount.err")"
  exit 0
fi
# The programs go first (they hold files there), then the mount, then the rest.
trap '_e2e_tmux kill-server >/dev/null 2>&1; umount -l "$mnt" 2>/dev/null; e2e_cleanup' EXIT

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
safety_config "$prog" SOFORTSICHERN=JA BACKUPNUM=0 SOUND=NEIN SCREENSAVER=0 TAGE=0
data="$mnt/Pelk.DAT"
journal="$data.\$\$\$"   # a data file other than the program's own keeps its journal beside it
page=4096

# Edits the note of the first address and saves with Alt-S.
edit_and_save() {
  e2e_wait_for "10Ende" || e2e_fail "$1: main screen not shown"
  e2e_send Enter
  sleep 0.3
  e2e_send Up; e2e_send Up; e2e_send Up
  sleep 0.1
  e2e_send_text "$2"
  sleep 0.1
  e2e_send M-s
}

# --- 1: free space below the size of the addresses ---------------------------
# 203 addresses + header = 94656 bytes = 24 pages; the tmpfs has 48 pages.
safety_data_file "$E2E_TMP/Pelk.DAT" 203
cp "$E2E_TMP/Pelk.DAT" "$data"
chmod a-w "$data"
before=$(md5sum < "$data")
head -c $((20 * page)) /dev/zero > "$mnt/filler"   # 4 pages stay free, 1 for the journal
e2e_start -d "$prog" -- "$prog/Pelk" "/D:$data"
edit_and_save "case 1" "Voll1"
e2e_wait_for "Sorry ... kein Platz auf Disk(ette) um Adressen zu schreiben!" ||
  e2e_fail "case 1: no fatal-error screen"
e2e_wait_for "ERROR :" || e2e_fail "case 1: not the fatal-error screen"
e2e_send x
code=$(e2e_wait_exit) || e2e_fail "case 1: Pelk did not end after the fatal error"
[ "$(md5sum < "$data")" = "$before" ] || e2e_fail "case 1: data file changed"
why=$(safety_valid_data_file "$data") || e2e_fail "case 1: data file damaged: $why"
grep -qaF "Voll1" "$journal" || e2e_fail "case 1: the edit is not in the journal"
[ -z "$(ls "$mnt" | grep -v -e '^Pelk.DAT$' -e '^Pelk.DAT.lock$' -e '^Pelk.DAT.\$\$\$$' -e '^filler$')" ] ||
  e2e_fail "case 1: files left on the full disk: $(ls "$mnt")"
echo "case 1: fatal-error screen, exit code $code, data file intact"

# --- 2: the check passes, the replacement does not fit --------------------
# 24 pages free: one for the journal, then 23: more than 203 x 464 = 94192
# bytes, less than the 94656 the new file needs.
rm -f "$mnt/filler" "$journal"
avail=$(df -B1 --output=avail "$mnt" | tail -1)
head -c $((avail - 24 * page)) /dev/zero > "$mnt/filler"
avail=$(df -B1 --output=avail "$mnt" | tail -1)
[ "$avail" -eq $((24 * page)) ] || e2e_fail "case 2: could not leave 24 pages free ($avail bytes)"
e2e_start -d "$prog" -- "$prog/Pelk" "/D:$data"
edit_and_save "case 2" "Voll2"
e2e_wait_for "Programm abgebrochen" 15 || e2e_fail "case 2: no abort report"
code=$(e2e_wait_exit) || e2e_fail "case 2: Pelk did not end"
[ "$(md5sum < "$data")" = "$before" ] || e2e_fail "case 2: data file changed"
why=$(safety_valid_data_file "$data") || e2e_fail "case 2: data file damaged: $why"
grep -qaF "Voll2" "$journal" || e2e_fail "case 2: the edit is not in the journal"
[ -z "$(ls "$mnt" | grep -v -e '^Pelk.DAT$' -e '^Pelk.DAT.lock$' -e '^Pelk.DAT.\$\$\$$' -e '^filler$')" ] ||
  e2e_fail "case 2: temporary file left on the full disk: $(ls "$mnt")"
echo "case 2: abort report, exit code $code, data file intact"
e2e_capture | sed -n 1,12p

# --- the next start offers the edit that could not be written -------------
rm -f "$mnt/filler"
e2e_start -d "$prog" -- "$prog/Pelk" "/D:$data"
e2e_wait_for "Sollen die Einträge übernommen werden?" || e2e_fail "journal not offered after the failed save"
e2e_send n
e2e_wait_for "10Ende" || e2e_fail "main screen not shown after the offer"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end on F10"
[ "$code" = 0 ] || e2e_fail "exit code $code after F10"
e2e_pass
