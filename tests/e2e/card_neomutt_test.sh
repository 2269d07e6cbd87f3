#!/bin/bash
# neomutt completes an address from Pelk through Pelkcard as its query_command.
. "$(dirname "$0")/lib.sh"
e2e_init
command -v neomutt >/dev/null || e2e_fail "neomutt missing (./dev test installs it)"

here=$(cd "$(dirname "$0")" && pwd)
prog="$E2E_TMP/prog"
mkdir -p "$prog" "$E2E_TMP/Maildir/cur" "$E2E_TMP/Maildir/new" "$E2E_TMP/Maildir/tmp"
cp "$PELK_BIN/Pelkcard" "$prog/" || e2e_fail "no Pelkcard"
python3 "$here/card_data.py" sample "$E2E_TMP/Pelk.DAT" || e2e_fail "no data file"
printf 'SPRACHE=1\n' > "$E2E_TMP/Pelk.CFG"
cat > "$E2E_TMP/muttrc" <<EOF
set query_command = "$prog/Pelkcard -d $E2E_TMP/Pelk.DAT -c $E2E_TMP/Pelk.CFG query %s"
set folder = $E2E_TMP/Maildir
set spoolfile = $E2E_TMP/Maildir
set mbox_type = Maildir
set header_cache = ""
set message_cachedir = ""
set editor = "/bin/true"
EOF

e2e_start -d "$E2E_TMP" -e HOME="$E2E_TMP" -e XDG_CONFIG_HOME="$E2E_TMP/xdg" -e XDG_DATA_HOME="$E2E_TMP/xdg" \
  -- neomutt -n -F "$E2E_TMP/muttrc"
e2e_wait_for "m:Mail" || e2e_fail "neomutt did not start"
e2e_send m
e2e_wait_for "To:" || e2e_fail "no To: prompt"
# "mueller" finds Müller with the umlaut folded; Ctrl-T asks the query command.
e2e_send_text "mueller"
e2e_send C-t
e2e_wait_for "To: Jürgen Müller <juergen.mueller@example.org>" || e2e_fail "not completed"
# A text that matches all three opens neomutt's query menu with them.
e2e_send C-u
e2e_send_text "example.org"
e2e_send C-t
e2e_wait_for "anna@example.org" || e2e_fail "query menu without Anna"
e2e_wait_for "aylin@example.org" || e2e_fail "query menu without Aylin"
e2e_wait_for "juergen.mueller@example" || e2e_fail "query menu without Jürgen"
# The third column is the town.
e2e_wait_for "| Köln" || e2e_fail "town column not shown"
e2e_pass
