# Helpers of the crash, disk-full and two-copies tests: data files built
# byte by byte, and the check that a data file is whole.

# safety_field text capacity: one length byte, the text, zeros up to the capacity.
safety_field() {
  local s=$1 n=$2
  printf "\\$(printf '%03o' "${#s}")"
  printf '%s' "$s"
  head -c $((n - ${#s})) /dev/zero
}

# safety_record name first note [kennung]: one 464-byte address record.
safety_record() {
  local name=$1 first=$2 note=$3 kennung=${4:-0}
  safety_field "$name" 30; safety_field "$first" 30; safety_field "Weg 1" 30
  safety_field "53111" 10; safety_field "Bonn" 30; safety_field "D" 3
  safety_field "0228-1234" 20; safety_field "" 20; safety_field "" 20
  safety_field "" 15; safety_field "" 15; safety_field "" 15
  safety_field "" 20; safety_field "" 10
  safety_field "" 25; safety_field "" 25; safety_field "$note" 55; safety_field "" 55
  printf "\\$(printf '%03o' "$kennung")"
  safety_field "" 12
  head -c 4 /dev/zero
}

safety_header() {
  printf '\030PelkDatenVersion 1.80\03230'
  head -c $((464 - 25)) /dev/zero
}

# safety_data_file path count: header, an own address "Aaa Eigen" and
# count - 1 addresses "Person" (copies of one record, doubled up).
safety_data_file() {
  local path=$1 count=$2 part=$1.part
  safety_record "Person" "Vorname" "" > "$part"
  while [ $(($(stat -c %s "$part") / 464)) -lt $((count - 1)) ]; do
    cat "$part" "$part" > "$part.2" && mv "$part.2" "$part"
  done
  {
    safety_header
    safety_record "Aaa" "Eigen" "start" 1
    head -c $(((count - 1) * 464)) "$part"
  } > "$path"
  rm -f "$part"
}

# safety_valid_data_file path: whole records and the header first.
safety_valid_data_file() {
  local path=$1 size
  [ -f "$path" ] || { echo "missing"; return 1; }
  size=$(stat -c %s "$path")
  [ "$size" -ge 464 ] || { echo "size $size below one record"; return 1; }
  [ $((size % 464)) -eq 0 ] || { echo "size $size not a multiple of 464"; return 1; }
  [ "$(head -c 17 "$path" | tail -c 16)" = "PelkDatenVersion" ] || { echo "no header"; return 1; }
  return 0
}

# safety_config prog key=value...: sets keys of the Pelk.CFG beside the programs.
safety_config() {
  local cfg=$1/Pelk.CFG kv key
  shift
  for kv in "$@"; do
    key=${kv%%=*}
    if grep -q "^$key=" "$cfg"; then
      sed -i "s|^$key=.*|$kv|" "$cfg"
    else
      printf '%s\r\n' "$kv" >> "$cfg"
    fi
  done
}

# safety_type_note TOKEN: opens the current address, writes TOKEN into its
# note and sends Alt-S, without waiting for the save.
safety_type_note() {
  e2e_send Enter
  local end=$((SECONDS + 5))
  until [ "$(e2e_sgr_at 6 15 | sed 's/.* bg=\([^ ]*\).*/\1/')" = 40 ]; do
    [ $SECONDS -lt $end ] || e2e_fail "edit form did not open in session $E2E_SESSION"
    sleep 0.05
  done
  e2e_send Up; e2e_send Up; e2e_send Up
  sleep 0.1
  e2e_send_text "$1"
  sleep 0.1
  e2e_send M-s
}

# safety_edit_note TOKEN: safety_type_note, then waits until the saved note shows.
safety_edit_note() {
  safety_type_note "$1"
  e2e_wait_for "$1" || e2e_fail "saved note $1 not shown in session $E2E_SESSION"
}
