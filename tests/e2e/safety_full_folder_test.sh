#!/usr/bin/env bash
# A full folder: the first log line cannot be written. Pelk says so once in
# the log's own box and goes on without the log; the addresses are shown and
# the run ends normally. Needs root for a small tmpfs.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: mounting a small tmpfs needs root"
  exit 0
fi
e2e_init
full="$E2E_TMP/full"
mkdir -p "$full"
size=$(( ($(du -bc "$PELK_BIN"/Pelk* | tail -1 | cut -f1) / 1048576) + 2 ))
mount -t tmpfs -o size=${size}m tmpfs "$full" || { echo "SKIP: cannot mount a tmpfs here"; exit 0; }
# The session's programs leave the mount before it goes.
trap '_e2e_tmux kill-server >/dev/null 2>&1; sleep 0.2; umount "$full" 2>/dev/null || umount -l "$full"; e2e_cleanup' EXIT
prog=$(e2e_copy_programs "$full")
safety_config "$prog" SOFORTSICHERN=NEIN LOGACTIONS=JA SOUND=NEIN SCREENSAVER=0 TAGE=0 BACKUPNUM=0
safety_data_file "$prog/Pelk.DAT" 3
# Everything else is taken.
dd if=/dev/zero of="$prog/filler" bs=64k 2>/dev/null
dd if=/dev/zero of="$prog/filler2" bs=1 2>/dev/null
[ "$(df --output=avail "$full" | tail -1 | tr -d ' ')" = 0 ] || e2e_fail "the tmpfs is not full"

e2e_start -d "$prog" -- "$prog/Pelk"
e2e_wait_for "[Pelk.LOG]" || e2e_fail "no notice of the failed log"
e2e_wait_for "Kann nicht in Pelk.LOG schreiben (Fehler 39)." || e2e_fail "the notice does not give the error"
e2e_send Space
e2e_wait_for "10Ende" || e2e_fail "main screen not shown after the notice"
e2e_wait_for "Aaa" || e2e_fail "addresses not shown"
grep -qF "Pelk.LOG" <<< "$(e2e_capture)" && e2e_fail "the notice came twice"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end on F10"
[ "$code" = 0 ] || e2e_fail "exit code $code"
why=$(safety_valid_data_file "$prog/Pelk.DAT") || e2e_fail "data file damaged: $why"
e2e_pass
