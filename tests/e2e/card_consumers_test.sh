#!/bin/bash
# Pelkcard's vCards read by the programs that use them (khard, abook), and
# vCards written by those programs read back into Pelk.
. "$(dirname "$0")/lib.sh"
e2e_init
for tool in khard abook python3; do
  command -v "$tool" >/dev/null || e2e_fail "$tool missing (./dev test installs it)"
done

here=$(cd "$(dirname "$0")" && pwd)
prog="$E2E_TMP/prog"
mkdir -p "$prog"
cp "$PELK_BIN/Pelkcard" "$prog/" || e2e_fail "no Pelkcard"
export XDG_CONFIG_HOME="$E2E_TMP/xdg-config" XDG_DATA_HOME="$E2E_TMP/xdg-data" HOME="$E2E_TMP"
printf 'SPRACHE=1\nUSER1=KdNr\n' > "$E2E_TMP/Pelk.CFG"
data="$E2E_TMP/Pelk.DAT"
python3 "$here/card_data.py" sample "$data" || e2e_fail "no data file"
card() { "$prog/Pelkcard" -d "$1" -c "$E2E_TMP/Pelk.CFG" "${@:2}"; }

khard_conf() {  # khard_conf DIR > config
  printf '[addressbooks]\n[[pelk]]\npath = %s\n[general]\ndefault_action = list\neditor = /bin/true\nmerge_editor = /bin/true\n[contact table]\nshow_uids = yes\n' "$1"
}
expect_in() {  # expect_in "what" text...
  local what=$1 text=$2; shift 2
  local t
  for t in "$@"; do
    grep -qF -- "$t" <<<"$text" || e2e_fail "$what: '$t' missing in:
$text"
  done
}

# --- khard reads every address with phones, e-mail and birthday, 3.0 and 4.0 ---
for v in 3 4; do
  dir="$E2E_TMP/v$v"
  card "$data" export -$v "$dir/" >/dev/null || e2e_fail "export -$v"
  [ "$(ls "$dir" | wc -l)" = 3 ] || e2e_fail "vdir $v: $(ls "$dir")"
  khard_conf "$dir" > "$E2E_TMP/khard$v.conf"
  k() { khard -c "$E2E_TMP/khard$v.conf" "$@" 2>&1; }
  expect_in "khard list $v" "$(k list)" "Jürgen Müller" "Anna Schmidt" "Aylin Öztürk"
  expect_in "khard phone $v" "$(k phone)" "089 123456" "0171 9998877" "089 5550" "089 123457" "0221 777" "040 31415"
  phones=$(k phone)
  grep -E 'Jürgen Müller +(HOME|home) +089 123456' <<<"$phones" >/dev/null || e2e_fail "home type: $phones"
  grep -E 'Jürgen Müller +(CELL|cell) +0171 9998877' <<<"$phones" >/dev/null || e2e_fail "cell type: $phones"
  grep -E 'Jürgen Müller +(WORK|work) +089 5550' <<<"$phones" >/dev/null || e2e_fail "work type: $phones"
  grep -E 'Jürgen Müller +(FAX|fax) +089 123457' <<<"$phones" >/dev/null || e2e_fail "fax type: $phones"
  expect_in "khard email $v" "$(k email)" "juergen.mueller@example.org" "anna@example.org" "aylin@example.org"
  births=$(k birthdays)
  expect_in "khard birthdays $v" "$births" "Jürgen Müller" "Aylin Öztürk"
  grep -E 'Jürgen Müller +(05/17/70|1970-05-17)' <<<"$births" >/dev/null || e2e_fail "birthday: $births"
  [ "$v" = 4 ] && { grep -E 'Anna Schmidt +--11-03' <<<"$births" >/dev/null || e2e_fail "no-year birthday: $births"; }
  shown=$(k show Müller)
  expect_in "khard show $v" "$shown" "Hauptstraße 1" "80331 München" "Mag Kaffee, schwarz; ohne Zucker" "Gruppe1"
  # khard shows no X- properties; the user field is in the file under its label.
  grep -q '^X-KDNR:Kunde 4711' "$dir"/*.vcf || e2e_fail "user field 1 not in the vdir"
done

# --- abook reads names and e-mail addresses ---
card "$data" export "$E2E_TMP/all.vcf" >/dev/null || e2e_fail "export file"
ab=$(abook --convert --informat vcard --infile "$E2E_TMP/all.vcf" --outformat abook --outfile - 2>&1)
expect_in "abook" "$ab" "name=Jürgen Müller" "email=juergen.mueller@example.org" "name=Anna Schmidt" \
  "email=anna@example.org" "name=Aylin Öztürk" "email=aylin@example.org" "mobile=0171 9998877" "fax=089 123457"

# --- abook's vCards come back with every field it writes ---
abook --convert --informat vcard --infile "$E2E_TMP/all.vcf" --outformat abook --outfile "$E2E_TMP/ab.book" ||
  e2e_fail "abook book"
abook --convert --informat abook --infile "$E2E_TMP/ab.book" --outformat vcard --outfile "$E2E_TMP/ab.vcf" ||
  e2e_fail "abook vcard"
out=$(card "$E2E_TMP/fromabook.DAT" import "$E2E_TMP/ab.vcf") || e2e_fail "import abook: $out"
expect_in "abook summary" "$out" "ab.vcf: 3 added, 0 updated"
back=$(card "$E2E_TMP/fromabook.DAT" export)
expect_in "from abook" "$back" "N:Müller;Jürgen;;;" "ADR;TYPE=HOME:;;Hauptstraße 1;München;;80331;D" \
  "TEL;TYPE=HOME;X-PELK-NOTE=\"privat\":089 123456" "TEL;TYPE=CELL;X-PELK-NOTE=\"Handy\":0171 9998877" \
  "TEL;TYPE=WORK;X-PELK-NOTE=\"Büro\":089 5550" "TEL;TYPE=FAX:089 123457" \
  "EMAIL;TYPE=INTERNET:juergen.mueller@example.org" "BDAY:1970-05-17" "N:Schmidt;Anna;;;" "N:Öztürk;Aylin;;;"

# --- khard's vCards (3.0 and 4.0) come back with every field that has a place ---
for v in 3.0 4.0; do
  kdir="$E2E_TMP/khard-new-$v"
  mkdir -p "$kdir"
  khard_conf "$kdir" > "$E2E_TMP/khard-new.conf"
  cat > "$E2E_TMP/new.yaml" <<'YAML'
First name : Karla
Last name  : Kästner
Birthday : 1985-12-24
Phone :
    cell : 0160 1234
    home : 030 4711
    work : 030 4712
    fax : 030 4713
Email :
    home : karla@example.org
Address :
    home :
        Street   : Lindenallee 7
        Code     : 10115
        City     : Berlin
        Country  : D
Categories : Gruppe2
Note : Kennt Anna
YAML
  khard -c "$E2E_TMP/khard-new.conf" new -a pelk -i "$E2E_TMP/new.yaml" --vcard-version "$v" >/dev/null 2>&1 ||
    e2e_fail "khard new $v"
  target="$E2E_TMP/fromkhard-$v.DAT"
  out=$(card "$target" import "$kdir") || e2e_fail "import khard $v: $out"
  expect_in "khard summary $v" "$out" "1 added, 0 updated"
  back=$(card "$target" export)
  expect_in "from khard $v" "$back" "N:Kästner;Karla;;;" "ADR;TYPE=HOME:;;Lindenallee 7;Berlin;;10115;D" \
    "TEL;TYPE=CELL;X-PELK-NOTE=\"Handy\":0160 1234" "TEL;TYPE=HOME;X-PELK-NOTE=\"privat\":030 4711" \
    "TEL;TYPE=WORK;X-PELK-NOTE=\"Büro\":030 4712" "TEL;TYPE=FAX:030 4713" "EMAIL;TYPE=INTERNET:karla@example.org" \
    "BDAY:1985-12-24" "CATEGORIES:Gruppe2" "NOTE:Kennt Anna"
  # The UID khard gave stays.
  uid=$(grep -h '^UID:' "$kdir"/*.vcf | tr -d '\r')
  expect_in "khard uid $v" "$back" "$uid"
done

e2e_pass
