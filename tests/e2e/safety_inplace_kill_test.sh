#!/usr/bin/env bash
# Kills during a save that rewrites the data file in place (it has a second
# name, so the save may not replace it): whatever the kill leaves, the next
# start finds a whole data file, finishes a cut-short rewrite from the redo
# file in the state folder (and logs it), and keeps both names on one file.
# SAFETY_INPLACE_KILLS (default 12) and SAFETY_SEED choose the number of kills
# and the random sequence.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
e2e_init
E2E_TIMEOUT=10

KILLS=${SAFETY_INPLACE_KILLS:-12}
SEED=${SAFETY_SEED:-$$}
RANDOM=$SEED

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
safety_config "$prog" SOFORTSICHERN=JA BACKUPNUM=0 LOGACTIONS=JA SOUND=NEIN SCREENSAVER=0 TAGE=0
data="$prog/Pelk.DAT"
other="$E2E_TMP/Zweitname.DAT"
journal="$prog/Pelk.\$\$\$"
state="$E2E_TMP/state/pelk"
# Large enough that the rewrite takes a moment a kill can fall into.
safety_data_file "$data" 9999
chmod a-w "$data"
ln "$data" "$other"
inode=$(stat -c %i "$data")

# Starts Pelk, declines a journal the last kill left, and waits for the main screen.
start() {
  local had_journal=0
  [ -f "$journal" ] && had_journal=1
  e2e_start -d "$prog" -e XDG_STATE_HOME="$E2E_TMP/state" -- "$prog/Pelk"
  if [ $had_journal -eq 1 ]; then
    e2e_wait_for "Sollen die Einträge übernommen werden?" || e2e_fail "$1: journal not offered"
    e2e_send n
  fi
  e2e_wait_for "10Ende" || e2e_fail "$1: main screen not shown"
}

random_sleep() { # up to $1 milliseconds
  local ms=$((RANDOM % $1))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
}

redo_files() { ls "$state"/*.redo 2>/dev/null; }

# A whole redo file: its magic and as many bytes as its header says.
whole_redo() {
  local f=$1 len
  [ "$(head -c 8 "$f")" = PELKREDO ] || return 1
  len=$(od -An -t u8 -j 8 -N 8 "$f" | tr -d ' ')
  [ "$(stat -c %s "$f")" -eq $((len + 40)) ]
}

kills=0 torn=0 whole_redos=0 finished=0 iter=0
expected=""
while [ $kills -lt "$KILLS" ]; do
  iter=$((iter + 1))
  logged_before=$(grep -ac "Unterbrochenes Schreiben von" "$prog/Pelk.LOG" 2>/dev/null || true)
  start "iteration $iter"
  e2e_wait_for "Aaa" || e2e_fail "iteration $iter: first address not shown"
  # The start has finished whatever the last kill cut short.
  why=$(safety_valid_data_file "$data") || e2e_fail "iteration $iter: data file damaged after the start: $why"
  [ -z "$(redo_files)" ] || e2e_fail "iteration $iter: redo file left after the start: $(redo_files)"
  [ "$(stat -c %i "$data")" = "$inode" ] && [ "$(stat -c %h "$data")" = 2 ] ||
    e2e_fail "iteration $iter: the data file lost its second name"
  if [ -n "$expected" ]; then
    cmp -s "$data" "$expected" || e2e_fail "iteration $iter: the start did not finish the cut-short rewrite"
    logged=$(grep -ac "Unterbrochenes Schreiben von" "$prog/Pelk.LOG" || true)
    [ "$logged" -gt "${logged_before:-0}" ] || e2e_fail "iteration $iter: finished rewrite not in the log"
    finished=$((finished + 1))
  fi
  cp "$data" "$E2E_TMP/before"

  pid=$(e2e_pid) || e2e_fail "iteration $iter: no process id"
  safety_type_note "InPlace${iter}x"
  if [ $((RANDOM % 4)) -eq 0 ]; then
    random_sleep 80
  else
    # Once the redo file is there: while it is written, or the data file is.
    end=$((SECONDS + 5))
    while [ -z "$(redo_files)" ] && [ $SECONDS -lt $end ]; do :; done
    random_sleep 30
  fi
  kill -KILL "$pid" 2>/dev/null || e2e_fail "iteration $iter: could not kill Pelk"
  e2e_wait_exit >/dev/null || e2e_fail "iteration $iter: Pelk not killed"
  kills=$((kills + 1))
  # A whole redo file holds what the next start must write; a torn one was
  # cut before the data file was touched.
  expected=""
  f=$(redo_files)
  if [ -n "$f" ] && whole_redo "$f"; then
    whole_redos=$((whole_redos + 1))
    tail -c +41 "$f" > "$E2E_TMP/expected"
    expected="$E2E_TMP/expected"
    cmp -s "$data" "$E2E_TMP/before" || cmp -s "$data" "$expected" || torn=$((torn + 1))
  elif [ -n "$f" ]; then
    cmp -s "$data" "$E2E_TMP/before" || e2e_fail "iteration $iter: data file touched before its redo file was whole"
  else
    # No rewrite under way: the data file is the old or the new one, whole.
    why=$(safety_valid_data_file "$data") || e2e_fail "iteration $iter: damaged without a redo file: $why"
    cmp -s "$data" "$E2E_TMP/before" || grep -qaF "InPlace${iter}x" "$data" ||
      e2e_fail "iteration $iter: data file changed without a redo file"
  fi
done

# A last orderly run.
start "the last run"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end on F10"
[ "$code" = 0 ] || e2e_fail "exit code $code after F10"
why=$(safety_valid_data_file "$data") || e2e_fail "final data file damaged: $why"
[ -z "$(redo_files)" ] || e2e_fail "redo file left after an orderly run"
[ "$(stat -c %i "$data")" = "$inode" ] && [ "$(stat -c %h "$data")" = 2 ] || e2e_fail "second name lost"
echo "in-place kills: $kills, whole redo files left: $whole_redos, torn data files: $torn, finished at the next start: $finished (seed $SEED)"
e2e_pass
