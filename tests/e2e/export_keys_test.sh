#!/usr/bin/env bash
# The export keys of the main screen in a whole run of Pelk: Alt-W writes the
# current address to its file, Ctrl-E opens the export menu, the text export
# of the menu, an envelope and a single address printed through a stand-in
# for lp on the PATH, Alt-J without a caller, and the digit keys that only
# look at the telephone numbers.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  # Name Vorname Strasse PLZ Ort Land Tel1 Tel2 Tel3 K1 K2 K3 Fax Geboren User1 User2 User0 eMail Kennung Memo Gruppen
  pelk_fields Adam Anton "Am Weg 1" 10115 Berlin D "030 111" "" "0171 2" Buero "" "" "030 112" 01.02.1960 u1 u2 Notiz a@b.de 0 "" 1
  pelk_fields Selbst Ich "Eigenweg 2" 20095 Hamburg D "" "" "" "" "" "" "" "" "" "" "" "" 1 "" 0
} > Pelk.DAT
cat > UMSCHLAG.PLK <<'LAYOUT'
SCHRIFT
NAME #27 #69
ENDSCHRIFT
UMSCHLAG DIN lang
MYVORNAME MYNAME, MYORT

    VORNAME NAME
    STRASSE
    PLZ ORT
ENDUMSCHLAG
LAYOUT
# The stand-in spooler keeps each job with its arguments.
mkdir -p "$E2E_TMP/bin"
cat > "$E2E_TMP/bin/lp" <<STANDIN
#!/bin/sh
n=\$(ls "$E2E_TMP"/job.* 2>/dev/null | wc -l)
echo "\$*" > "$E2E_TMP/args.\$n"
cat > "$E2E_TMP/job.\$n"
STANDIN
chmod +x "$E2E_TMP/bin/lp"

e2e_start -d "$prog" -e "PATH=$E2E_TMP/bin:$PATH" -- ./Pelk
e2e_wait_for "[   1/   2]" || e2e_fail "main screen not shown"

# Alt-W: the current address to MyPLK.TXT in the current directory.
e2e_send M-w
e2e_wait_for "Adresse in Datei geschrieben." || e2e_fail "no notice for Alt-W"
e2e_wait_gone "Adresse in Datei geschrieben." || e2e_fail "notice stayed"
printf 'Adam Anton\r\nAm Weg 1\r\nD-10115 Berlin\r\nFon: #1:030 111 (Buero) #3:0171 2 \r\nFax: 030 112\r\n01.02.1960\r\na@b.de\r\nNotiz\r\nu1\r\nu2\r\n' > "$E2E_TMP/adr.expected"
cmp "$E2E_TMP/adr.expected" MyPLK.TXT || e2e_fail "MyPLK.TXT differs"

# The digit keys and their shifted forms change nothing on the screen.
before=$(e2e_capture | sed 1d)
e2e_send_text '123!"'
sleep 0.3
[ "$(e2e_capture | sed 1d)" = "$before" ] || e2e_fail "a digit key changed the screen"

# Alt-J: no caller announced.
e2e_send M-j
e2e_wait_for "Kein Anrufer vorhanden" || e2e_fail "no notice for Alt-J"
e2e_wait_for "[CallerID Pipe]" || e2e_fail "caller notice title"
e2e_wait_gone "Kein Anrufer vorhanden" || e2e_fail "caller notice stayed"

# Ctrl-E opens the menu as F3 does; Esc leaves it.
e2e_send C-e
e2e_wait_for "[Export & Pils]" || e2e_fail "Ctrl-E did not open the menu"
e2e_send Escape
e2e_wait_gone "[Export & Pils]" || e2e_fail "Esc did not close the menu"
e2e_wait_for "Adam" || e2e_fail "address not shown again"

# Entry 4: the delimited text file in the export directory.
e2e_send F3
e2e_wait_for "[Export & Pils]" || e2e_fail "no menu (entry 4)"
e2e_send Down Down Down Enter
e2e_wait_gone "[Export & Pils]" || e2e_fail "menu stayed (entry 4)"
for _ in $(seq 100); do [ -s EXPORT/Pelk.TXT ] && break; sleep 0.05; done
{
  printf 'Adam\372Anton\372Am Weg 1\372D\37210115\372Berlin\372030 111\372Buero\372\372\3720171 2\372\372030 112\37201.02.1960\372a@b.de\372Notiz\372u1\372u2\r'
  printf 'Selbst\372Ich\372Eigenweg 2\372D\37220095\372Hamburg\372\372\372\372\372\372\372\372\372\372\372\372\r'
} > "$E2E_TMP/txt.expected"
cmp "$E2E_TMP/txt.expected" EXPORT/Pelk.TXT || e2e_fail "Pelk.TXT differs"

# Entry 2: the envelope, with the own address as sender.
e2e_send F3
e2e_wait_for "[Export & Pils]" || e2e_fail "no menu (entry 2)"
e2e_send Down Enter
e2e_wait_for "[Umschlag]" || e2e_fail "no envelope choice"
e2e_wait_for "DIN lang" || e2e_fail "layout name missing"
e2e_send Enter
e2e_wait_gone "[Umschlag]" || e2e_fail "envelope window stayed"
for _ in $(seq 100); do [ -s "$E2E_TMP/job.0" ] && break; sleep 0.05; done
printf 'Ich Selbst, Hamburg\r\n\r\n    Anton \033EAdam\r\n    Am Weg 1\r\n    10115 Berlin\r\n\f\r\n' > "$E2E_TMP/env.expected"
cmp "$E2E_TMP/env.expected" "$E2E_TMP/job.0" || { od -c "$E2E_TMP/job.0" >&2; e2e_fail "envelope bytes differ"; }
[ "$(cat "$E2E_TMP/args.0")" = "-o raw" ] || e2e_fail "lp called with: $(cat "$E2E_TMP/args.0")"

# Entry 3: the current address.
e2e_send F3
e2e_wait_for "[Export & Pils]" || e2e_fail "no menu (entry 3)"
e2e_send Down Down Enter
e2e_wait_gone "[Export & Pils]" || e2e_fail "menu stayed (entry 3)"
for _ in $(seq 100); do [ -s "$E2E_TMP/job.1" ] && break; sleep 0.05; done
printf '\r\n\r\n     Adam Anton\r\n     Am Weg 1\r\n     D - 10115 Berlin\r\n     #1:030 111 #3:0171 2\r\n     FAX : 030 112\r\n     01.02.1960\r\n     Notiz\r\n     a@b.de\r\n     u1\r\n     u2\r\n' > "$E2E_TMP/one.expected"
cmp "$E2E_TMP/one.expected" "$E2E_TMP/job.1" || { od -c "$E2E_TMP/job.1" >&2; e2e_fail "printed address differs"; }

e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end"
[ "$code" = 0 ] || e2e_fail "exit code $code"
grep -a -q 'Briefumschlag Adam Anton' Pelk.LOG || e2e_fail "no log line for the envelope"
grep -a -q 'Drucke Notiz Adam Anton' Pelk.LOG || e2e_fail "no log line for the printed address"
grep -a -q 'Schreibe ASCII Adressenliste' Pelk.LOG || e2e_fail "no log line for the text export"
e2e_pass
