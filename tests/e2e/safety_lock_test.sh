#!/usr/bin/env bash
# Two copies on one data file: the second sees the lock dialog. Choice 1 ends
# it without reading the data file; choice 2 runs read-only (Enter, Ins, Del
# and Shift-F2 show the read-only notice, nothing is written); choice 3 runs
# with full rights. A copy on another data file sees no lock, and the lock is
# free again once the first copy has ended.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
safety_config "$prog" BACKUPNUM=0 SOUND=NEIN SCREENSAVER=0 TAGE=0 LOGACTIONS=JA
data="$prog/Pelk.DAT"
safety_data_file "$data" 5
other="$E2E_TMP/Other.DAT"
safety_data_file "$other" 3
log="$prog/Pelk.LOG"

# The first copy runs in a session of its own for the whole test.
first_session() { E2E_SESSION=first; E2E_EXIT_FILE=$FIRST_EXIT; }
second_session() { E2E_SESSION=e2e; E2E_EXIT_FILE=${SECOND_EXIT:-}; }
E2E_SESSION=first
e2e_start -d "$prog" -- "$prog/Pelk"
FIRST_EXIT=$E2E_EXIT_FILE
e2e_wait_for "10Ende" || e2e_fail "first copy: main screen not shown"
grep -qF "Semaphore" <<< "$E2E_LAST_SCREEN" && e2e_fail "first copy saw a lock"
flock -n "$data.lock" true && e2e_fail "first copy does not hold the lock"

start_second() {
  second_session
  e2e_start -d "$prog" -- "$prog/Pelk" "$@"
  SECOND_EXIT=$E2E_EXIT_FILE
}

# --- choice 1: end without reading ---------------------------------------
reads_before=$(grep -c "Lese Daten aus" "$log")
start_second
e2e_wait_for "[Semaphore detected]" || e2e_fail "second copy: no lock dialog"
row=$(e2e_row 11)
[[ "$row" == *"wird höchst wahrscheinlich bereits in einem anderen Task verwendet!"* ]] ||
  e2e_fail "line 3 of the dialog: '$row'"
[[ "$(e2e_row 10)" == *"/Pelk.DAT"* ]] || e2e_fail "data file not named in the dialog: '$(e2e_row 10)'"
[ "$(e2e_text_at 13 5 45)" = "Pelk beenden - Ich schau lieber noch mal nach" ] || e2e_fail "choice 1: '$(e2e_row 13)'"
[ "$(e2e_text_at 14 5 68)" = "Pelk starten, es können aber keine Daten geändert werden (nur lesen)" ] ||
  e2e_fail "choice 2: '$(e2e_row 14)'"
[ "$(e2e_text_at 15 5 58)" = "Pelk auf eigenes Risiko trotzdem starten (lesen+schreiben)" ] ||
  e2e_fail "choice 3: '$(e2e_row 15)'"
# The first choice is selected: white on cyan (slot 4), the others white on blue.
sel=$(e2e_sgr_at 13 5); unsel=$(e2e_sgr_at 14 5)
[[ "$sel" == *"bg=46"* ]] || e2e_fail "first choice not selected: $sel"
[ "$sel" != "$unsel" ] || e2e_fail "second choice coloured like the selected one"
e2e_send Up
end=$((SECONDS + 5))
until [[ "$(e2e_sgr_at 15 5)" == *"bg=46"* ]]; do
  [ $SECONDS -ge $end ] && e2e_fail "Up on the first choice did not select the third"
  sleep 0.05
done
e2e_send Down
end=$((SECONDS + 5))
until [[ "$(e2e_sgr_at 13 5)" == *"bg=46"* ]]; do
  [ $SECONDS -ge $end ] && e2e_fail "Down on the third choice did not select the first"
  sleep 0.05
done
e2e_send Enter
code=$(e2e_wait_exit) || e2e_fail "choice 1 did not end the second copy"
[ "$code" = 0 ] || e2e_fail "choice 1: exit code $code"
[ "$(grep -c "Lese Daten aus" "$log")" = "$reads_before" ] || e2e_fail "choice 1 read the data file"
echo "choice 1: ended with exit code 0 without reading"

# --- choice 2: read-only ---------------------------------------------------
before=$(md5sum < "$data")
start_second
e2e_wait_for "[Semaphore detected]" || e2e_fail "read-only: no lock dialog"
e2e_send Down
end=$((SECONDS + 5))
until [[ "$(e2e_sgr_at 14 5)" == *"bg=46"* ]]; do
  [ $SECONDS -ge $end ] && e2e_fail "Down did not select the second choice"
  sleep 0.05
done
e2e_send Enter
e2e_wait_for "10Ende" || e2e_fail "read-only: main screen not shown"
e2e_wait_for "Aaa" || e2e_fail "read-only: data file not shown"
for key in Enter IC DC; do
  e2e_send "$key"
  e2e_wait_for "[Read-Only, remeber?]" || e2e_fail "read-only: $key did not show the notice"
  e2e_wait_for "Läuft bereits in einem anderen Task" || e2e_fail "read-only notice text"
  e2e_send x
  e2e_wait_gone "[Read-Only, remeber?]" || e2e_fail "read-only notice did not close after $key"
done
# A jump mark still works in memory (and marks the list as changed); neither
# Shift-F2 nor the quit may write it.
e2e_send M-1
sleep 0.3
e2e_send S-F2
e2e_wait_for "[Read-Only, remeber?]" || e2e_fail "read-only: Shift-F2 did not show the notice"
e2e_send x
e2e_wait_gone "[Read-Only, remeber?]" || e2e_fail "read-only notice did not close after Shift-F2"
[ "$(md5sum < "$data")" = "$before" ] || e2e_fail "Shift-F2 in read-only mode wrote the data file"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "read-only copy did not end on F10"
[ "$code" = 0 ] || e2e_fail "read-only: exit code $code"
[ "$(md5sum < "$data")" = "$before" ] || e2e_fail "read-only copy wrote the data file"
flock -n "$data.lock" true && e2e_fail "the read-only copy's end freed the first copy's lock"
echo "choice 2: read-only, Enter/Ins/Del/Shift-F2 refused, nothing written"

# --- choice 3: read and write at the user's own risk -------------------
start_second
e2e_wait_for "[Semaphore detected]" || e2e_fail "read+write: no lock dialog"
e2e_send End
end=$((SECONDS + 5))
until [[ "$(e2e_sgr_at 15 5)" == *"bg=46"* ]]; do
  [ $SECONDS -ge $end ] && e2e_fail "End did not select the third choice"
  sleep 0.05
done
e2e_send Enter
e2e_wait_for "10Ende" || e2e_fail "read+write: main screen not shown"
e2e_send Enter
sleep 0.5
grep -qF "Read-Only" <<< "$(e2e_capture)" && e2e_fail "read+write copy refused editing"
e2e_send Escape
sleep 0.3
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "read+write copy did not end on F10"
[ "$code" = 0 ] || e2e_fail "read+write: exit code $code"
echo "choice 3: editing allowed"

# --- another data file: no lock, and not the first copy's journal -------
# The first copy saves an edit; without SOFORTSICHERN it stays in its journal.
first_session
e2e_send Enter
sleep 0.3
e2e_send Up; e2e_send Up; e2e_send Up
sleep 0.1
e2e_send_text "Offen"
sleep 0.1
e2e_send M-s
e2e_wait_for "Offen" || e2e_fail "first copy: edit not shown"
end=$((SECONDS + 5))
until [ -f "$prog/Pelk.\$\$\$" ]; do
  [ $SECONDS -ge $end ] && e2e_fail "first copy: no journal after the edit"
  sleep 0.05
done
start_second "/D:$other"
e2e_wait_for "10Ende" || e2e_fail "copy on another data file: main screen not shown"
grep -qF "Semaphore" <<< "$E2E_LAST_SCREEN" && e2e_fail "copy on another data file saw a lock"
grep -qF "Sollen die Einträge" <<< "$E2E_LAST_SCREEN" && e2e_fail "copy on another data file offered the first copy's journal"
[ -f "$prog/Pelk.\$\$\$" ] || e2e_fail "the first copy's journal is gone"
flock -n "$other.lock" true && e2e_fail "copy on another data file holds no lock"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "copy on another data file did not end"
echo "another data file: no dialog"

# --- the first copy ends: the lock is free -------------------------------
first_session
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "first copy did not end on F10"
[ "$code" = 0 ] || e2e_fail "first copy: exit code $code"
flock -n "$data.lock" true || e2e_fail "lock still held after the first copy ended"
grep -qaF "Offen" "$data" || e2e_fail "first copy did not write its edit at the quit"
[ -f "$prog/Pelk.\$\$\$" ] && e2e_fail "journal left after the first copy's quit"
e2e_pass
