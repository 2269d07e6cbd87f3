#!/usr/bin/env bash
# Pelkup in a real terminal: converts a 1.50 data file after the confirmation
# typed in lower case, colours on the terminal, the key wait at the end; a
# current file is left alone; without a terminal no colour codes are written.
. "$(dirname "$0")/lib.sh"
e2e_init

prog=$(e2e_copy_programs)
[ -x "$prog/Pelkup" ] || e2e_fail "Pelkup not built in $PELK_BIN"
work="$E2E_TMP/work"
mkdir -p "$work"

# record_150 NAME: one 454-byte record of version 1.50 with only Name set.
record_150() {
  local name=$1
  printf "\\$(printf '%03o' ${#name})%s" "$name"
  head -c $((454 - 1 - ${#name})) /dev/zero
}
{
  record_150 "PelkDatenVersion 1.50"
  for i in $(seq 10 30); do record_150 "Name$i"; done
} > "$work/Pelk.DAT"
cp "$work/Pelk.DAT" "$E2E_TMP/original.DAT"
[ "$(stat -c %s "$work/Pelk.DAT")" = $((22 * 454)) ] || e2e_fail "test file has the wrong size"

e2e_start -d "$work" -e LANG=C.UTF-8 -- "$prog/Pelkup"
e2e_wait_for 'Type "RHX BRUU" (without quotes) to start:' || e2e_fail "no confirmation prompt"
[[ "$(e2e_row 1)" == "Pelkup - 32bit - v1.80 - Konvertiert Pelk Daten nach v1.6x"* ]] || e2e_fail "banner: '$(e2e_row 1)'"
[[ "$(e2e_row 2)" == *"16.05.2001"* ]] || e2e_fail "second banner line: '$(e2e_row 2)'"
[[ "$(e2e_sgr_at 1 1)" == "fg=91"* ]] || e2e_fail "banner not light red: $(e2e_sgr_at 1 1)"
[[ "$(e2e_sgr_at 2 1)" == "fg=93"* ]] || e2e_fail "second line not yellow: $(e2e_sgr_at 2 1)"
[[ "$(e2e_sgr_at 3 1)" == "fg=96"* ]] || e2e_fail "question not light cyan: $(e2e_sgr_at 3 1)"

e2e_send_text "rhx bruu"
e2e_send Enter
e2e_wait_for "Weiter mit 'ner Taste" || e2e_fail "no key prompt after the conversion"
screen=$(e2e_capture)
grep -qF "Lese aus »Pelk.DAT« - schreibe in »PelkNeu.DAT«" <<<"$screen" || e2e_fail "no reading line"
grep -qF "Umbenennen: Pelk.DAT -=> PelkAlt.DAT OK!" <<<"$screen" || e2e_fail "first rename"
grep -qF "Umbenennen: PelkNeu.DAT -=> Pelk.DAT OK!" <<<"$screen" || e2e_fail "second rename"
grep -qF "OK! - 21 Adressen konvertiert." <<<"$screen" || e2e_fail "count line"
grep -qxF "." <<<"$screen" || e2e_fail "one dot for 22 records expected"
# The renames in white, the count in light grey.
row=$(grep -nF "Umbenennen: Pelk.DAT -=> PelkAlt.DAT" <<<"$screen" | head -1 | cut -d: -f1)
[[ "$(e2e_sgr_at "$row" 1)" == "fg=97"* ]] || e2e_fail "rename line not white: $(e2e_sgr_at "$row" 1)"
row=$(grep -nF "OK! - 21 Adressen konvertiert." <<<"$screen" | head -1 | cut -d: -f1)
[[ "$(e2e_sgr_at "$row" 1)" == "fg=37"* ]] || e2e_fail "count line not light grey: $(e2e_sgr_at "$row" 1)"
e2e_running || e2e_fail "ended before the key"

e2e_send x
code=$(e2e_wait_exit) || e2e_fail "Pelkup did not end after a key"
[ "$code" = "0" ] || e2e_fail "exit code $code"

cmp -s "$work/PelkAlt.DAT" "$E2E_TMP/original.DAT" || e2e_fail "PelkAlt.DAT is not the old file"
[ "$(stat -c %s "$work/Pelk.DAT")" = $((22 * 464)) ] || e2e_fail "converted size $(stat -c %s "$work/Pelk.DAT")"
[ "$(head -c 22 "$work/Pelk.DAT" | tail -c 21)" = "PelkDatenVersion 1.80" ] || e2e_fail "header not rewritten"
[ "$(dd if="$work/Pelk.DAT" bs=1 skip=$((464 * 21 + 1)) count=6 2>/dev/null)" = "Name30" ] || e2e_fail "last record"
[ ! -e "$work/PelkNeu.DAT" ] || e2e_fail "PelkNeu.DAT left behind"

# Now current: nothing to do, no key wait, the file stays.
cp "$work/Pelk.DAT" "$E2E_TMP/converted.DAT"
e2e_start -d "$work" -e LANG=C.UTF-8 -- "$prog/Pelkup"
code=$(e2e_wait_exit) || e2e_fail "Pelkup waited on a current file"
[ "$code" = "0" ] || e2e_fail "exit code $code on a current file"
e2e_capture | grep -qF "Deiner Version: 180" || e2e_fail "no version message"
cmp -s "$work/Pelk.DAT" "$E2E_TMP/converted.DAT" || e2e_fail "current file changed"
[ ! -e "$work/PelkAlt.DAT" ] || e2e_fail "old PelkAlt.DAT not deleted while Pelk.DAT exists"

# Without a terminal: plain text, no escape codes.
out=$(cd "$work" && "$prog/Pelkup" </dev/null)
grep -q $'\e' <<<"$out" && e2e_fail "colour codes written to a pipe"
grep -qF "Your version: 180" <<<"$out" || e2e_fail "pipe output: $out"

e2e_pass
