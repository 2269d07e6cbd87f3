#!/usr/bin/env bash
# The foreign formats from the export menu of the running program: both dBase
# tables on the export thread (the StarOffice confirmation shown by the main
# loop afterwards), the CallerID dialog, the LaTeX letter and the SQL script.
# The tables are read back by dbfread when it is there.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  pelk_record Adam Anton 1 0 "030 111" Berlin
  pelk_record Berta Bauer 0 2 "5 55"
  pelk_record Meier Hans
} > Pelk.DAT
sed -i 's/^CALLERIDVORWAHL=/CALLERIDVORWAHL=0221/' Pelk.CFG
out=$prog/EXPORT

# Waits until file has size bytes (the tables appear as a whole, by rename).
wait_size() {
  local file=$1 size=$2 i
  for i in $(seq 200); do
    [ -f "$file" ] && [ "$(stat -c %s "$file")" = "$size" ] && return 0
    sleep 0.05
  done
  echo "wait_size: $file is $(stat -c %s "$file" 2>/dev/null || echo missing), not $size" >&2
  return 1
}

# menu_entry n: F3, then Down n-1 times, Enter. F3 goes again when the first
# one came while start-up still dropped the keys typed ahead.
menu_entry() {
  local try
  for try in 1 2 3; do
    e2e_send F3
    e2e_wait_for "[Export & Pils]" 3 2>/dev/null && break
  done
  e2e_wait_for "[Export & Pils]" || e2e_fail "F3 did not open the export menu"
  local i
  for ((i = 1; i < $1; i++)); do e2e_send Down; done
  e2e_send Enter
}

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "[   1*   3]" || e2e_fail "main screen not shown"

# Pelk.DBF: three records, and the title row whole again afterwards.
menu_entry 6
wait_size "$out/Pelk.DBF" $((609 + 3 * 429 + 1)) || e2e_fail "Pelk.DBF not written"
e2e_wait_for "Pelk 1.80 - Adressen Verwaltung" || e2e_fail "title row not restored"
e2e_wait_gone "dBase Export" || e2e_fail "progress text left on row 1"

# Adressen.DBF: the confirmation comes on the main thread.
menu_entry 10
e2e_wait_for "erstellt." 20 || e2e_fail "no StarOffice confirmation"
e2e_wait_for "[SO 5.1 dBase File]" || e2e_fail "confirmation title"
e2e_wait_for "Datei »Adressen.DBF« in Verzeichnis" || e2e_fail "confirmation text"
e2e_wait_for "$out/" || e2e_fail "confirmation directory"
e2e_send Space
e2e_wait_gone "[SO 5.1 dBase File]" || e2e_fail "confirmation did not close"
[ "$(stat -c %s "$out/Adressen.DBF")" = $((961 + 3 * 1434 + 1)) ] || e2e_fail "Adressen.DBF size"
[ "$(stat -c %s "$out/Adressen.DBT")" = 512 ] || e2e_fail "Adressen.DBT size"

if /usr/bin/python3 -c 'import dbfread' 2>/dev/null; then
  names=$(/usr/bin/python3 -c '
import sys, dbfread
for f in sys.argv[1:]:
    print(",".join(r["NAME"] for r in dbfread.DBF(f)))' "$out/Pelk.DBF" "$out/Adressen.DBF") ||
    e2e_fail "dbfread refused a table"
  [ "$names" = $'Adam,Berta,Meier\nAdam,Berta,Meier' ] || e2e_fail "dbfread read: $names"
fi

# CallerID: the dialog, a typed file name (relative to the working directory,
# the program directory here: the field is 50 columns wide), the file.
menu_entry 7
e2e_wait_for "[CallerID Export]" || e2e_fail "no CallerID dialog"
e2e_wait_for "Dateiname:" || e2e_fail "no file name label"
e2e_send_text "EXPORT/caller.txt"
e2e_send Enter
for _ in $(seq 100); do [ -f "$out/caller.txt" ] && break; sleep 0.05; done
[ "$(od -An -c "$out/caller.txt" | tr -s ' ')" = "$(printf ';???/analog\r\n030111;Adam Anton\r\n0221555;Berta Bauer\r\n' | od -An -c | tr -s ' ')" ] ||
  e2e_fail "CallerID file: $(od -c "$out/caller.txt")"
e2e_wait_gone "[CallerID Export]" || e2e_fail "dialog stayed"

# The LaTeX letter from the own address (Adam) to the current one (Adam).
menu_entry 8
for _ in $(seq 100); do [ -f "$out/AdamAnton.TeX" ] && break; sleep 0.05; done
head -c 33 "$out/AdamAnton.TeX" | grep -q '^% TeX file created by Pelk 1.80' || e2e_fail "letter not written"

# The SQL script.
menu_entry 12
for _ in $(seq 100); do [ -f "$out/Pelk.SQL" ] && break; sleep 0.05; done
grep -c '^INSERT INTO Pelk values' "$out/Pelk.SQL" | grep -qx 3 || e2e_fail "SQL script rows"

e2e_wait_gone "[toll gemacht]" || e2e_fail "notice stayed"
e2e_send F10
code=$(e2e_wait_exit 20) || e2e_fail "Pelk did not end"
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_pass
