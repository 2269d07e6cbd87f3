#!/usr/bin/env bash
# Crash test: with SOFORTSICHERN on, addresses are edited and saved while Pelk
# is killed with SIGKILL at random moments (during start-up, the backup
# rotation, the recovery question, typing, saving). After every kill the data
# file must be whole (the old or the new contents), a save the screen showed as
# done must be in the data file or the journal, the next start must offer the
# journal's edits, and no stale lock may be left.
# The data file holds 9999 addresses, as many as the list takes, so that a
# recovery fills the list (what it cannot take stays in the journal), and
# most kills fall into the first 50 ms after the save key.
# SAFETY_KILLS (default 50), SAFETY_SEED and SAFETY_ADDRESSES (default 9999)
# choose the number of kills, the random sequence and the size of the file.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
e2e_init
E2E_TIMEOUT=10

KILLS=${SAFETY_KILLS:-50}
SEED=${SAFETY_SEED:-$$}
RANDOM=$SEED

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
safety_config "$prog" SOFORTSICHERN=JA BACKUPNUM=3 LOGACTIONS=JA SOUND=NEIN SCREENSAVER=0 TAGE=0
data="$prog/Pelk.DAT"
journal="$prog/Pelk.\$\$\$"
# Large enough that writing it takes a moment a kill can fall into.
safety_data_file "$data" "${SAFETY_ADDRESSES:-9999}"
chmod a-w "$data"

kills=0 damaged=0 torn_journals=0 offers=0 lost=0 confirmed=0 in_data=0 in_journal=0 unsaved=0 iter=0
early_kills=0 full_boxes=0

random_sleep() { # up to $1 milliseconds
  local ms=$((RANDOM % $1))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
}

# kill_pelk [pid]: a pid looked up beforehand lets the kill fall at once,
# inside a save that takes only some tens of milliseconds.
kill_pelk() {
  local pid=${1:-}
  [ -n "$pid" ] || pid=$(e2e_pid) || return 1
  kill -KILL "$pid" 2>/dev/null || return 1
  e2e_wait_exit >/dev/null || return 1
  kills=$((kills + 1))
}

# The Name value of the address window is white on black (background SGR
# 40) while the form runs, in the screen colour otherwise.
name_bg() { e2e_sgr_at 6 15 | sed 's/.* bg=\([^ ]*\).*/\1/'; }
wait_form() { # open|closed, seconds
  local end=$((SECONDS + $2)) bg
  while :; do
    bg=$(name_bg)
    if [ "$1" = open ]; then [ "$bg" = 40 ] && return 0; else [ "$bg" != 40 ] && return 0; fi
    [ $SECONDS -ge $end ] && return 1
    sleep 0.03
  done
}

check_after_kill() {
  local why
  if ! why=$(safety_valid_data_file "$data"); then
    damaged=$((damaged + 1))
    echo "kill $kills: damaged data file: $why" >&2
    cp "$data" "$E2E_TMP/damaged.$kills" 2>/dev/null
  fi
  if [ -f "$journal" ] && [ $(($(stat -c %s "$journal") % 464)) -ne 0 ]; then
    torn_journals=$((torn_journals + 1))
  fi
}

while [ $kills -lt "$KILLS" ]; do
  iter=$((iter + 1))
  had_journal=0
  [ -f "$journal" ] && had_journal=1
  e2e_start -d "$prog" -- "$prog/Pelk"

  if [ $((RANDOM % 8)) -eq 0 ]; then
    # Somewhere in the start-up: reading, backup rotation, recovery question.
    random_sleep 400
    if e2e_running; then
      kill_pelk || e2e_fail "could not kill Pelk during start-up"
      check_after_kill
    fi
    continue
  fi

  if [ $had_journal -eq 1 ]; then
    e2e_wait_for "Sollen die Einträge übernommen werden?" ||
      e2e_fail "iteration $iter: journal of the killed run not offered"
    offers=$((offers + 1))
    if [ $((RANDOM % 2)) -eq 0 ]; then
      e2e_send j
      if [ $(($(stat -c %s "$data") / 464 - 1)) -ge 9999 ]; then
        # The list is full: it says so, and what it cannot take stays in the journal.
        e2e_wait_for "Keine weiteren Einträge möglich!" || e2e_fail "iteration $iter: no full-list box"
        grep -qF "für den nächsten Start im Journal." <<< "$E2E_LAST_SCREEN" ||
          e2e_fail "iteration $iter: the full-list box does not say what stays in the journal"
        full_boxes=$((full_boxes + 1))
        e2e_send Space
      fi
    else
      e2e_send n
    fi
  fi
  e2e_wait_for "10Ende" || e2e_fail "iteration $iter: main screen not shown"
  e2e_wait_for "Aaa" || e2e_fail "iteration $iter: first address not shown"
  grep -qF "Semaphore" <<< "$E2E_LAST_SCREEN" && e2e_fail "stale lock after a kill"

  # Edit the own address "Aaa": Notiz (field 16, three fields up from Name).
  e2e_send Enter
  wait_form open 5 || e2e_fail "iteration $iter: edit form did not open"
  token="Kill${iter}x"
  journal_before_edit=0
  [ -e "$journal" ] && journal_before_edit=1
  e2e_send Up; e2e_send Up; e2e_send Up
  sleep 0.1
  e2e_send_text "$token"
  sleep 0.1
  pid=$(e2e_pid) || e2e_fail "iteration $iter: no process id"
  e2e_send M-s

  mode=$((RANDOM % 8))
  if [ $mode -le 1 ]; then
    # Kill as soon as the journal holds the edit, while the data file is
    # being written: the next start must offer the edit. The journal exists a
    # moment before its record is in it: wait for the record itself.
    end=$((SECONDS + 5))
    while [ ! -s "$journal" ] && [ $SECONDS -lt $end ]; do :; done
    kill_pelk "$pid" || e2e_fail "could not kill Pelk while writing"
    check_after_kill
    # A journal record that appeared with this save (not one kept from an
    # accepted recovery) means the edit was saved: it is in the journal or
    # the data file.
    if [ $journal_before_edit -eq 0 ] && ! grep -qaF "$token" "$data" &&
      ! { [ -f "$journal" ] && grep -qaF "$token" "$journal"; }; then
      lost=$((lost + 1))
      echo "iteration $iter: journalled edit $token neither in the data file nor in the journal" >&2
    fi
  elif [ $mode -eq 2 ]; then
    # Kill only once the main screen shows the saved address again.
    wait_form closed 5 || e2e_fail "iteration $iter: form did not close after Alt-S"
    e2e_wait_for "$token" || e2e_fail "iteration $iter: saved note not shown"
    kill_pelk || e2e_fail "could not kill Pelk after the save"
    confirmed=$((confirmed + 1))
    check_after_kill
    if ! grep -qaF "$token" "$data" && ! { [ -f "$journal" ] && grep -qaF "$token" "$journal"; }; then
      lost=$((lost + 1))
      echo "iteration $iter: saved edit $token neither in the data file nor in the journal" >&2
    fi
  else
    # Within the first 50 ms after the save key.
    random_sleep 50
    kill_pelk "$pid" || e2e_fail "could not kill Pelk while saving"
    early_kills=$((early_kills + 1))
    check_after_kill
  fi
  if grep -qaF "$token" "$data"; then
    in_data=$((in_data + 1))
  elif [ -f "$journal" ] && grep -qaF "$token" "$journal"; then
    in_journal=$((in_journal + 1))
  else
    unsaved=$((unsaved + 1))
  fi
done

# A last orderly run takes the journal over and writes everything.
had_journal=0
[ -f "$journal" ] && had_journal=1
e2e_start -d "$prog" -- "$prog/Pelk"
if [ $had_journal -eq 1 ]; then
  e2e_wait_for "Sollen die Einträge übernommen werden?" || e2e_fail "last journal not offered"
  offers=$((offers + 1))
  e2e_send j
  if [ $(($(stat -c %s "$data") / 464 - 1)) -ge 9999 ]; then
    e2e_wait_for "Keine weiteren Einträge möglich!" || e2e_fail "last run: no full-list box"
    full_boxes=$((full_boxes + 1))
    e2e_send Space
  fi
fi
e2e_wait_for "10Ende" || e2e_fail "main screen of the last run not shown"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end on F10"
[ "$code" = 0 ] || e2e_fail "exit code $code after F10"
why=$(safety_valid_data_file "$data") || { damaged=$((damaged + 1)); echo "final data file: $why" >&2; }
# A journal stays only with what a full list could not take.
if [ -f "$journal" ]; then
  [ $(($(stat -c %s "$data") / 464)) -eq 10000 ] || e2e_fail "journal left after an orderly quit with room in the list"
  [ $(($(stat -c %s "$journal") % 464)) -eq 0 ] || e2e_fail "the journal kept for the next start is torn"
fi

# Every backup is a whole data file too.
bad_backups=0
for b in "$prog"/BACKUP/*; do
  [ -f "$b" ] || continue
  safety_valid_data_file "$b" >/dev/null || bad_backups=$((bad_backups + 1))
done

echo "seed=$SEED addresses=${SAFETY_ADDRESSES:-9999} kills=$kills kills_within_50ms_of_save=$early_kills" \
  "damaged=$damaged lost=$lost confirmed_saves=$confirmed full_list_boxes=$full_boxes" \
  "edits_in_data=$in_data edits_only_in_journal=$in_journal edits_unsaved_at_kill=$unsaved" \
  "journal_offers=$offers torn_journals=$torn_journals bad_backups=$bad_backups"
[ $damaged -eq 0 ] || e2e_fail "$damaged damaged data files"
[ $lost -eq 0 ] || e2e_fail "$lost saved edits lost"
[ $bad_backups -eq 0 ] || e2e_fail "$bad_backups damaged backups"
[ $offers -ge 1 ] || e2e_fail "no kill fell between the journal and the data file: nothing offered"
e2e_pass
