# Data files for the whole-program tests of Pelk: records of 464 bytes built
# with printf. Source it after lib.sh.
#
#   pelk_header > Pelk.DAT
#   pelk_record Name Vorname [Kennung [Gruppen [Telefon1]]] >> Pelk.DAT

# Shell builtins only, so that thousands of records are made quickly.

# n zero bytes.
pelk_zeros() {
  local n=$1 fmt=""
  while [ "$n" -gt 0 ]; do fmt+='\0'; n=$((n - 1)); done
  [ -n "$fmt" ] && printf "$fmt"
  return 0
}

# Byte n (0..255).
pelk_byte() {
  local oct
  printf -v oct '%03o' "$1"
  printf "\\$oct"
}

# One length-prefixed field: capacity, text (ASCII).
pelk_field() {
  local cap=$1 text=${2:-}
  text=${text:0:$cap}
  local len=${#text}
  pelk_byte "$len"
  printf '%s' "$text"
  pelk_zeros $((cap - len))
}

# pelk_fields Name Vorname Strasse PLZ Ort Land Tel1 Tel2 Tel3 K1 K2 K3 Fax Geboren User1 User2 User0 eMail Kennung Memo Gruppen
pelk_fields() {
  pelk_field 30 "$1"; pelk_field 30 "$2"; pelk_field 30 "$3"; pelk_field 10 "$4"
  pelk_field 30 "$5"; pelk_field 3 "$6"; pelk_field 20 "$7"; pelk_field 20 "$8"
  pelk_field 20 "$9"; pelk_field 15 "${10}"; pelk_field 15 "${11}"; pelk_field 15 "${12}"
  pelk_field 20 "${13}"; pelk_field 10 "${14}"; pelk_field 25 "${15}"; pelk_field 25 "${16}"
  pelk_field 55 "${17}"; pelk_field 55 "${18}"
  pelk_byte "${19}"
  pelk_field 12 "${20}"
  local g=${21}
  pelk_byte $((g & 255)); pelk_byte $(((g >> 8) & 255)); pelk_byte 0; pelk_byte 0
}

pelk_header() {
  # Name: the version text, Ctrl-Z and "30" (24 characters).
  printf '\030PelkDatenVersion 1.80\03230'
  pelk_zeros 6
  pelk_field 30 30; pelk_field 30 30; pelk_field 10 10; pelk_field 30 30; pelk_field 3 3
  pelk_field 20 20; pelk_field 20 20; pelk_field 20 20; pelk_field 15 15; pelk_field 15 15
  pelk_field 15 15; pelk_field 20 20; pelk_field 10 10; pelk_field 25 25; pelk_field 25 25
  pelk_field 55 55; pelk_field 55 55
  pelk_byte 0
  pelk_field 12 12
  pelk_byte 0; pelk_byte 0; pelk_byte 0; pelk_byte 0
}

# pelk_record Name Vorname [Kennung] [Gruppen] [Telefon1] [Ort]
pelk_record() {
  pelk_fields "$1" "$2" "" "" "${6:-}" "D" "${5:-}" "" "" "" "" "" "" "" "" "" "" "" "${3:-0}" "" "${4:-0}"
}
