#!/usr/bin/env bash
# Pelkbday on data files built here, with today's date set by faketime:
# plain runs with standard input and output not a terminal (start-up scripts),
# and runs in tmux for the colours, the tune and the key wait.
. "$(dirname "$0")/lib.sh"

command -v faketime >/dev/null 2>&1 || { echo "SKIP: faketime missing (Debian package faketime; ./dev test installs it)"; exit 0; }
e2e_init
# libfaketime is preloaded ahead of the sanitizer runtime of test builds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
BDAY="$PELK_BIN/Pelkbday"
[ -x "$BDAY" ] || e2e_fail "no Pelkbday in $PELK_BIN"

# --- 464-byte records: Name (30), Vorname (30), Geboren (10), the rest zero ---
pstr() { # text capacity: length byte, text, zeros up to the capacity
  local s=$1 cap=$2
  printf "\\x$(printf %02x "${#s}")"
  printf '%s' "$s"
  head -c $((cap - ${#s})) /dev/zero
}
record() { # name first-name birthday
  pstr "$1" 30
  pstr "$2" 30
  head -c $((271 - 62)) /dev/zero
  pstr "$3" 10
  head -c $((464 - 282)) /dev/zero
}
header() { LC_ALL=C record $'PelkDatenVersion 1.80\x1a30' 30 10; }

W="$E2E_TMP/work"
mkdir -p "$W"
cd "$W" || exit 1
export LC_ALL=C

# Today is 10 June 2001 in most runs.
TODAY='2001-06-10 12:00:00'
{
  header
  record Vider Idez 10.06.1968
  record Morgen Max 11.06.70
  record Bald Berta 15.06.1990
  record Gestern Gerd 09.06.1990
  record $'M\x81ller' $'J\x94rg' 12.06.1975
  record Ohne Datum ""
} > Pelk.DAT

run() { # faketime-date args...: runs with no terminal, output in $OUT, exit code in $RC
  local when=$1; shift
  OUT=$(faketime "$when" "$BDAY" "$@" < /dev/null 2>&1)
  RC=$?
}
has() { printf '%s\n' "$OUT" | grep -qxF -- "$1" || e2e_fail "line \"$1\" missing; output:
$OUT"; }
hasnt() { printf '%s\n' "$OUT" | grep -qF -- "$1" && e2e_fail "\"$1\" not expected; output:
$OUT"; return 0; }

# Birthday today: the line with the age, the semaphore line (CR LF), the count.
run "$TODAY" /S:Pelk.Geb
[ "$RC" = 0 ] || e2e_fail "exit code $RC"
has "Pelkbday 1.80 - prüft Geburtstage in Pelk-Daten"
has "Lese aus »Pelk.DAT«"
has "Vider Idez - 10.06.1968 - 33"
hasnt "Geburtstag morgen"
has "6 Adressen durchsucht."
printf '%s\n' "$OUT" | tail -n 1 | grep -qxF 'Weiter mit `ner Taste .. ' || e2e_fail "no key prompt: $OUT"
printf 'Vider Idez -=> 33\r\n' | cmp -s - Pelk.Geb || e2e_fail "semaphore: $(od -c Pelk.Geb)"
case "$OUT" in *$'\e'*) e2e_fail "colours although the output is no terminal" ;; esac
perm=$(stat -c %a Pelk.DAT)
[ $((8#$perm & 8#222)) = 0 ] || e2e_fail "data file not read-only afterwards: $perm"

# In n days; names in code page 850 come out as UTF-8.
run "$TODAY" /T:5
has "Morgen Max - Geburtstag morgen"
has "Müller Jörg - Geburtstag in 2 Tagen"
has "Bald Berta - Geburtstag in 5 Tagen"
hasnt "Gestern Gerd"

# /T:x counts as one day ahead.
run "$TODAY" /T:x /S:Pelk.Geb
has "Morgen Max - Geburtstag morgen"
hasnt "Müller Jörg"
[ -f Pelk.Geb ] && [ "$(head -c 17 Pelk.Geb)" = "Vider Idez -=> 33" ] || e2e_fail "semaphore after /T:x"

# No birthday at all: the semaphore is removed, even though it existed.
run '2001-01-20 12:00:00' /S:Pelk.Geb
has "6 Adressen durchsucht."
hasnt "Weiter mit"
[ -e Pelk.Geb ] && e2e_fail "semaphore left although no birthday was found"

# 29 February counts on 28 February of a common year; two-digit years.
{ header; record Schalt Tag 29.02.1980; record Zwei Stellig 28.02.68; } > Leap.DAT
run '2001-02-28 12:00:00' /D:Leap.DAT /S:Leap.Geb
has "Schalt Tag - 29.02.1980 - 21"
has "Zwei Stellig - 28.02.68 - 33"
[ "$(tr -d '\r' < Leap.Geb)" = $'Schalt Tag -=> 21\nZwei Stellig -=> 33' ] || e2e_fail "leap semaphore: $(cat -A Leap.Geb)"
run '2004-02-28 12:00:00' /D:Leap.DAT /T:1
has "Schalt Tag - Geburtstag morgen"

# Twelve addresses searched.
{ header; for i in 01 02 03 04 05 06 07 08 09 10 11 12; do record "Name$i" X ""; done; } > Twelve.DAT
run "$TODAY" /D:Twelve.DAT
has "12 Adressen durchsucht."

# Missing data file: its message, the semaphore not touched.
printf 'alt\r\n' > Keep.Geb
run "$TODAY" /D:Fehlt.DAT /S:Keep.Geb
[ "$RC" = 0 ] || e2e_fail "exit code $RC for a missing file"
has "Datei »Fehlt.DAT« nicht gefunden !"
hasnt "Adressen durchsucht"
[ "$(cat Keep.Geb)" = $'alt\r' ] || e2e_fail "semaphore touched for a missing data file"

# A data file of the wrong size: read error, exit code 0.
{ header; record Vider Idez 10.06.1968; head -c 100 /dev/zero; } > Broken.DAT
run "$TODAY" /D:Broken.DAT
[ "$RC" = 0 ] || e2e_fail "exit code $RC after a read error"
has "Vider Idez - 10.06.1968 - 33"
has "Fehler bein Lesen von »Broken.DAT«"
printf '%s\n' "$OUT" | grep -qE '/Pelkbday abgebrochen !$' || e2e_fail "no abort line: $OUT"
hasnt "Adressen durchsucht"

# /? with other parameters: usage, exit code 100, no data file read.
run "$TODAY" /x hallo /? /D:Fehlt.DAT /W:0
[ "$RC" = 100 ] || e2e_fail "exit code $RC after /?"
# Each unknown parameter in upper case, the report on the line below it.
[ "$(printf '%s\n' "$OUT" | sed -n 4,7p)" = $'/X\nUnbekannter Parameter!\nHALLO\nUnbekannter Parameter!' ] ||
  e2e_fail "unknown parameters not reported in order: $OUT"
has "Syntax: Pelkbday.EXE [/W:w] [/S:s] [/L:l] [/D:d] [/T:t]"
has "kein Liedchen spielen, und auch nicht auf eine Taste warten."
hasnt "nicht gefunden"
[ "$(printf '%s\n' "$OUT" | grep -c .)" = 27 ] || e2e_fail "usage should be 21 lines after banner and reports"

# --- on a terminal ---
export LC_ALL=C.UTF-8
SGR_WHITE=97 SGR_CYAN=96 SGR_GREEN=92 SGR_GREY=37 SGR_YELLOW=93 SGR_RED=91

row_of() { e2e_capture | grep -nF -- "$1" | head -n 1 | cut -d: -f1; }
# Colour of a row that is written in one colour: tmux carries the colour over
# from earlier rows, so take the last SGR up to and including that row.
colour_of_row() {
  e2e_capture_color | head -n "$1" | grep -o $'\e\[[0-9;]*m' | tail -n 1 | tr -dc '0-9;'
}

# Tomorrow in light cyan, in n days in white; the key wait ends with a key.
e2e_start -d "$W" -e "ASAN_OPTIONS=$ASAN_OPTIONS" -- faketime "$TODAY" "$BDAY" /T:5 /L:0
e2e_wait_for 'Weiter mit `ner Taste .. ' || e2e_fail "no key prompt on the terminal"
r=$(row_of "Morgen Max - Geburtstag morgen")
[ "$(colour_of_row "$r")" = "$SGR_CYAN" ] || e2e_fail "tomorrow not light cyan: $(colour_of_row "$r")"
r=$(row_of "Bald Berta - Geburtstag in 5 Tagen")
[ "$(colour_of_row "$r")" = "$SGR_WHITE" ] || e2e_fail "in n days not white"
r=$(row_of "Vider Idez - 10.06.1968 - 33")
[ "$(colour_of_row "$r")" = "$SGR_GREEN" ] || e2e_fail "today not light green"
r=$(row_of "Adressen durchsucht.")
[ "$(colour_of_row "$r")" = "$SGR_GREY" ] || e2e_fail "count not light grey"
r=$(row_of "Pelkbday 1.80")
[ "$(colour_of_row "$r")" = "$SGR_RED" ] || e2e_fail "banner not light red"
sleep 0.5
e2e_running || e2e_fail "did not wait for a key"
e2e_send x
code=$(e2e_wait_exit 5) || e2e_fail "a key did not end the wait"
[ "$code" = 0 ] || e2e_fail "exit code $code"

# Birthday today with the tune: a key ends the tune after its note, and the
# same key ends the wait.
e2e_start -d "$W" -e "ASAN_OPTIONS=$ASAN_OPTIONS" -- faketime "$TODAY" "$BDAY"
e2e_wait_for 'Weiter mit `ner Taste .. ' || e2e_fail "no key prompt before the tune"
sleep 1
e2e_running || e2e_fail "ended during the tune without a key"
e2e_send Enter
code=$(e2e_wait_exit 4) || e2e_fail "a key did not end the tune and the wait"
[ "$code" = 0 ] || e2e_fail "exit code $code"

# /W:0: no tune and no wait, even on a terminal and without /L:0.
e2e_start -d "$W" -e "ASAN_OPTIONS=$ASAN_OPTIONS" -- faketime "$TODAY" "$BDAY" /W:0
code=$(e2e_wait_exit 5) || e2e_fail "/W:0 waited"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_wait_for "Vider Idez - 10.06.1968 - 33" 1 || e2e_fail "no birthday line with /W:0"

# Usage colours: line 1 white, 2-3 yellow, 4-18 white, 19-21 light grey.
e2e_start -d "$W" -e "ASAN_OPTIONS=$ASAN_OPTIONS" -- "$BDAY" /?
code=$(e2e_wait_exit 5) || e2e_fail "/? did not end"
[ "$code" = 100 ] || e2e_fail "exit code $code after /?"
r=$(row_of "Syntax: Pelkbday.EXE")
[ "$(colour_of_row "$r")" = "$SGR_WHITE" ] || e2e_fail "usage line 1 not white"
[ "$(colour_of_row $((r + 1)))" = "$SGR_YELLOW" ] || e2e_fail "usage line 2 not yellow"
[ "$(colour_of_row $((r + 2)))" = "$SGR_YELLOW" ] || e2e_fail "usage line 3 not yellow"
[ "$(colour_of_row $((r + 17)))" = "$SGR_WHITE" ] || e2e_fail "usage line 18 not white"
[ "$(colour_of_row $((r + 18)))" = "$SGR_GREY" ] || e2e_fail "usage line 19 not light grey"
[ "$(colour_of_row $((r + 20)))" = "$SGR_GREY" ] || e2e_fail "usage line 21 not light grey"

e2e_pass
