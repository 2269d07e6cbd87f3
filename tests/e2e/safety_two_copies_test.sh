#!/usr/bin/env bash
# Two copies writing one data file: the second starts "on its own risk
# (read + write)" beside the first, which holds the lock. The second copy's
# saved edit must survive the first copy's write of the data file (which ends
# the first copy's journal) and the second copy's crash: the next start offers it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/safety_lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
safety_config "$prog" SOFORTSICHERN=NEIN LOGACTIONS=JA SOUND=NEIN SCREENSAVER=0 TAGE=0 BACKUPNUM=0
data="$prog/Pelk.DAT"
safety_data_file "$data" 3


# Copy A holds the lock.
E2E_SESSION=a
e2e_start -d "$prog" -- "$prog/Pelk"
e2e_wait_for "10Ende" || e2e_fail "copy A: main screen not shown"
exit_a=$E2E_EXIT_FILE

# Copy B goes on beside it, reading and writing.
E2E_SESSION=b
e2e_start -d "$prog" -- "$prog/Pelk"
e2e_wait_for "[Semaphore detected]" || e2e_fail "copy B: no lock dialog"
e2e_send Down; e2e_send Down; e2e_send Enter
e2e_wait_for "10Ende" || e2e_fail "copy B: main screen not shown"
pid_b=$(e2e_pid) || e2e_fail "copy B: no process id"
safety_edit_note "CopyBEdit"
# Its edit is journalled before the screen shows it.
grep -qaF "CopyBEdit" "$prog"/Pelk.\$\$\$* || e2e_fail "copy B's edit is in no journal"

# Copy A edits, saves and writes the data file on F10.
E2E_SESSION=a
E2E_EXIT_FILE=$exit_a
safety_edit_note "CopyAEdit"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "copy A did not end on F10"
[ "$code" = 0 ] || e2e_fail "copy A: exit code $code"
grep -qaF "CopyAEdit" "$data" || e2e_fail "copy A's edit not in the data file"

# Copy B crashes.
kill -KILL "$pid_b"
_e2e_tmux kill-session -t b >/dev/null 2>&1 || true
# Gone, not a zombie still waiting for its parent: only then is its journal
# one of a copy no longer running.
end=$((SECONDS + 10))
while kill -0 "$pid_b" 2>/dev/null; do
  [ $SECONDS -lt $end ] || e2e_fail "copy B still there after SIGKILL"
  sleep 0.05
done

# The next start offers copy B's edit and keeps it.
E2E_SESSION=c
e2e_start -d "$prog" -- "$prog/Pelk"
e2e_wait_for "Sollen die Einträge übernommen werden?" || e2e_fail "copy B's journal not offered at the next start"
e2e_send j
e2e_wait_for "10Ende" || e2e_fail "main screen after the recovery not shown"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "the last copy did not end on F10"
[ "$code" = 0 ] || e2e_fail "last copy: exit code $code"
grep -qaF "\$\$\$CopyBEdit" "$data" || e2e_fail "copy B's edit not in the data file after the recovery"
grep -qaF "CopyAEdit" "$data" || e2e_fail "copy A's edit lost"
ls "$prog"/Pelk.\$\$\$* >/dev/null 2>&1 && e2e_fail "journal left after an orderly quit: $(ls "$prog"/Pelk.\$\$\$*)"
e2e_pass
