#!/usr/bin/env bash
# In a real xterm (XTERM_VERSION set, neither tmux nor screen between) Pelk
# repeats UTF-8 characters such as the background's "░" with REP (CSI n b)
# too. The first screen of 9999 addresses is recorded as bytes in a pty, once
# with XTERM_VERSION and once without (no REP after a UTF-8 character then);
# an xterm on a virtual X server replays each and prints its screen (media
# copy, CSI i) through its printerCommand into a file. Both printouts must be
# the same screen, the background rows "░" over the whole width, and the
# screen with REP must fit in 2500 bytes.
. "$(dirname "$0")/lib.sh"
e2e_init
# Characters, not bytes, for ${#line} and grep.
export LC_ALL=C.UTF-8

for tool in xterm Xvfb python3; do
  command -v "$tool" >/dev/null || e2e_fail "$tool missing (./dev test installs it)"
done
here=$(cd "$(dirname "$0")" && pwd)

# A virtual X server on a display number it picks itself (-displayfd), ended
# on every exit.
xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
}
trap 'stop_xvfb; e2e_cleanup' EXIT
trap 'stop_xvfb; e2e_cleanup; exit 130' INT TERM HUP
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$E2E_TMP/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
display=$(tr -dc 0-9 < "$E2E_TMP/display")
[ -n "$display" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"

prog=$(e2e_copy_programs)
[ -x "$prog/Pelk" ] || e2e_fail "Pelk not built in $PELK_BIN"
# The main screen itself: no birthday reminder before it, no screen saver.
sed -i -e 's/^TAGE=[0-9]*/TAGE=0/' -e 's/^SCREENSAVER=[0-9]*/SCREENSAVER=0/' "$prog/Pelk.CFG"
python3 "$here/../../bench/pelk_data_9999.py" "$E2E_TMP/people.DAT" 9999 || e2e_fail "no data file"

# first_frame out [VAR=value...]: Pelk's first screen as bytes, from a fresh copy of the data.
first_frame() {
  local out=$1; shift
  local envs=() v
  for v in "$@"; do envs+=(-e "$v"); done
  rm -f "$prog"/Pelk.[0-9][0-9][0-9] "$prog/Pelk.LOG"
  cp "$E2E_TMP/people.DAT" "$prog/Pelk.DAT"
  python3 "$here/pelk_first_frame.py" "$out" -d "$prog" "${envs[@]}" -- ./Pelk ||
    e2e_fail "no first screen from Pelk"
}
first_frame "$E2E_TMP/rep.bin" "XTERM_VERSION=XTerm(379)"
first_frame "$E2E_TMP/plain.bin"
rep_bytes=$(stat -c %s "$E2E_TMP/rep.bin")
plain_bytes=$(stat -c %s "$E2E_TMP/plain.bin")
echo "bytes of the first screen, 9999 addresses, 80x25: with XTERM_VERSION $rep_bytes, without $plain_bytes"

# REPs right after the last byte of a UTF-8 character: with XTERM_VERSION
# after "░" (else this test would prove nothing), without it none at all.
utf8_reps() { LC_ALL=C grep -aoP "$1"'\e\[[0-9]+b' "$2" | wc -l; }
n=$(utf8_reps '\xe2\x96\x91' "$E2E_TMP/rep.bin")
echo "REPs after ░: $n"
[ "$n" -gt 0 ] || e2e_fail "no REP after ░ with XTERM_VERSION set"
n=$(utf8_reps '[\x80-\xbf]' "$E2E_TMP/plain.bin")
[ "$n" = 0 ] || e2e_fail "$n REPs after a UTF-8 character without XTERM_VERSION"
[ "$rep_bytes" -le 2500 ] || e2e_fail "first screen with REP takes $rep_bytes bytes, more than 2500"

# xterm_print in out: xterm (80x25, UTF-8, font "fixed") shows the bytes of in,
# then prints its screen as plain UTF-8 text into out and ends.
xterm_print() {
  local in=$1 out=$2
  rm -f "$out" "$out.part"
  cat > "$E2E_TMP/show.sh" <<'EOF'
#!/bin/sh
# xterm answers the queries among the bytes; the answers must not be echoed onto the screen.
stty -echo
cat "$1"
printf '\033[i'
# xterm closes the printer pipe when the print is done: the printout is whole then.
i=0
while [ ! -e "$2" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
EOF
  chmod +x "$E2E_TMP/show.sh"
  # The rename marks the printout whole. No resources of the user's own.
  env -u XTERM_VERSION -u TMUX -u STY -u XAPPLRESDIR -u XUSERFILESEARCHPATH \
    HOME="$E2E_TMP" XENVIRONMENT=/dev/null DISPLAY=":$display" LC_ALL=C.UTF-8 timeout 60 \
    xterm -geometry 80x25 -u8 -fn fixed +sb -sl 0 \
    -xrm "XTerm*printerCommand: cat > '$out.part' && mv '$out.part' '$out'" \
    -xrm 'XTerm*printAttributes: 0' -xrm 'XTerm*printerFormFeed: false' -xrm 'XTerm*printerNewLine: true' \
    -e "$E2E_TMP/show.sh" "$in" "$out" 2>"$E2E_TMP/xterm.log" || e2e_fail "xterm failed: $(cat "$E2E_TMP/xterm.log")"
  [ -e "$out" ] || e2e_fail "xterm printed nothing for $in"
}
# The clock of row 1 ticks between the two starts.
mask_clock() { sed -E '1s/[0-9]{2}:[0-9]{2}:[0-9]{2} $/hh:mm:ss /' "$1"; }

xterm_print "$E2E_TMP/rep.bin" "$E2E_TMP/rep.txt"
xterm_print "$E2E_TMP/plain.bin" "$E2E_TMP/plain.txt"
echo "--- xterm's screen after the bytes with REP ---"
cat "$E2E_TMP/rep.txt"

# check_screen file: 25 rows of 80 characters, title, counter and key bar,
# the background rows "░" from the first column to the last.
full=$(printf '░%.0s' $(seq 80))
check_screen() {
  local f=$1 rows
  rows=$(wc -l < "$f")
  [ "$rows" = 25 ] || { echo "$f: $rows rows" >&2; return 1; }
  local line n=0
  while IFS= read -r line; do
    n=$((n + 1))
    [ "${#line}" = 80 ] || { echo "$f: row $n has ${#line} characters" >&2; return 1; }
  done < "$f"
  sed -n 1p "$f" | grep -qE '^ [A-Za-z]+, [0-9]{2}\.[0-9]{2}\.[0-9]{4} .*Pelk 1\.80 .* [0-9]{2}:[0-9]{2}:[0-9]{2} $' ||
    { echo "$f: title row" >&2; return 1; }
  grep -qF '[   1/9999]' "$f" || { echo "$f: no counter" >&2; return 1; }
  sed -n 24p "$f" | grep -qE '^ 1[^ ]+ +2Browse .*10[^ ]+ $' || { echo "$f: key bar" >&2; return 1; }
  local r
  for r in 2 3 20 21 22 23; do
    [ "$(sed -n "${r}p" "$f")" = "$full" ] || { echo "$f: row $r is not background" >&2; return 1; }
  done
  # The address window's rows keep background on both sides.
  for r in $(seq 4 19); do
    sed -n "${r}p" "$f" | grep -qE '^░{5}.*░{6}$' || { echo "$f: row $r lost its background" >&2; return 1; }
  done
}
check_screen "$E2E_TMP/plain.txt" || e2e_fail "the screen without REP after UTF-8 is not Pelk's first screen"
check_screen "$E2E_TMP/rep.txt" || e2e_fail "xterm's screen after REP differs from Pelk's first screen"
diff <(mask_clock "$E2E_TMP/plain.txt") <(mask_clock "$E2E_TMP/rep.txt") >&2 ||
  e2e_fail "xterm shows the screen with REP otherwise than the one without"

# The printout tells REPs apart: the same bytes without the REPs after a
# UTF-8 character give another screen (background gaps), so the equality
# above rests on xterm repeating "░".
python3 -c 'import re, sys; sys.stdout.buffer.write(re.sub(rb"(?<=[\x80-\xbf])\x1b\[[0-9]+b", b"", open(sys.argv[1], "rb").read()))' \
  "$E2E_TMP/rep.bin" > "$E2E_TMP/cut.bin"
xterm_print "$E2E_TMP/cut.bin" "$E2E_TMP/cut.txt"
check_screen "$E2E_TMP/cut.txt" 2>/dev/null && e2e_fail "the screen without its REPs passes the checks too"
mask_clock "$E2E_TMP/cut.txt" | cmp -s - <(mask_clock "$E2E_TMP/plain.txt") &&
  e2e_fail "the screen without its REPs prints the same"
e2e_pass
