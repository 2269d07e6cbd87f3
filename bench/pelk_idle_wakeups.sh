#!/usr/bin/env bash
# How often Pelk wakes up while its main screen sits idle: the context
# switches (voluntary and not) of all its threads and its CPU time over a
# quiet spell, in tmux at 80x25 with a data file of 9999 addresses.
#   PELK_BIN=build/bin bench/pelk_idle_wakeups.sh [seconds, default 20]
# Needs tmux and python3 (for the data file).
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_init
seconds=${1:-20}

prog=$(e2e_copy_programs)
python3 "$here/pelk_data_9999.py" "$prog/Pelk.DAT" 9999 || e2e_fail "no data file"
# The main screen itself: no birthday reminder before it, no screen saver
# within the measurement.
[ -f "$prog/Pelk.CFG" ] && sed -i 's/^TAGE=[0-9]*/TAGE=0/; s/^SCREENSAVER=[0-9]*/SCREENSAVER=0/' "$prog/Pelk.CFG"
e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "9999]" 30 || e2e_fail "main screen did not show"
pid=$(e2e_pid) || e2e_fail "no process id"
# Let the start-up work (the backup thread) end before counting.
sleep 2
# Nothing in front of the main screen (a notice would wait in its own loop):
# the address window is the only frame.
[ "$(e2e_capture | grep -cF '╔')" = 1 ] || e2e_fail "a window is open on the main screen"

# Context switches of every thread, summed; and the number of threads.
switches() {
  local total=0 threads=0 f v
  for f in /proc/"$pid"/task/*/status; do
    v=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print s + 0 }' "$f" 2>/dev/null) || continue
    total=$((total + v))
    threads=$((threads + 1))
  done
  echo "$total $threads"
}
# User plus system time of the whole process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

read -r s0 n0 < <(switches)
c0=$(cpu_ticks)
t0=$(date +%s%N)
sleep "$seconds"
read -r s1 n1 < <(switches)
c1=$(cpu_ticks)
t1=$(date +%s%N)
e2e_running || e2e_fail "Pelk ended while idle"

tick=$(getconf CLK_TCK)
elapsed_ms=$(( (t1 - t0) / 1000000 ))
awk -v s=$((s1 - s0)) -v ms="$elapsed_ms" -v c=$((c1 - c0)) -v tick="$tick" -v n0="$n0" -v n1="$n1" 'BEGIN {
  printf "threads: %d at the start, %d at the end\n", n0, n1
  printf "context switches in %.1f s idle: %d\n", ms / 1000, s
  printf "wake-ups per second: %.2f\n", s * 1000 / ms
  printf "CPU time: %d ms\n", c * 1000 / tick
}'
e2e_send F10
e2e_wait_exit 30 >/dev/null || e2e_fail "Pelk did not end"
