#!/usr/bin/env bash
# Memo files, call remarks and the shell menu in the real program. The memo
# editor is a script of the test's own that appends a line to the file it is
# given; a second one writes nothing. F4 creates the memo and names it on the
# frame; an editor that writes nothing leaves MemoDatei empty; Shift-F6 and
# F6 add and list call remarks across restarts; a shell entry gets the
# current Name as its argument; deleting an address deletes its memo.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  pelk_record Meier Hans 1
  pelk_record "van der Berg" Anna
} > Pelk.DAT

printf '#!/bin/sh\necho "Memo aus dem Test" >> "$1"\n' > editor
printf '#!/bin/sh\nexit 0\n' > idle-editor
# The shell entry: found through PATH, writes its arguments one per line.
printf '#!/bin/sh\nfor a in "$@"; do echo "$a"; done > "%s/args.txt"\n' "$prog" > pelkargs
chmod 755 editor idle-editor pelkargs

config() {  # config <editor>
  printf 'EDITOR=%s\r\nSHELL1=pelkargs %%N\r\nSHELL2=pelkargs Wort %%V\r\nBACKUPNUM=0\r\n' "$1" > Pelk.CFG
}

# The memo name of address n (1-based) in the data file: length byte at
# offset 464 * n + 447, then the name.
memo_of() {
  local off=$((464 * $1 + 447)) len
  len=$(od -An -tu1 -j "$off" -N1 Pelk.DAT | tr -d ' ')
  dd if=Pelk.DAT bs=1 skip=$((off + 1)) count="$len" 2>/dev/null
}

start() {
  e2e_start -d "$prog" -e "PATH=$prog:$PATH" -- ./Pelk
  e2e_wait_for "[   1*   2]" || e2e_fail "main screen not shown"
}

quit() {
  e2e_send F10
  local code
  code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
  [ "$code" = 0 ] || e2e_fail "exit code $code"
}

# --- F4: the memo of Meier ---
config "$prog/editor"
start
e2e_send F4
e2e_wait_for "[Meier.001   ]" || e2e_fail "memo name not on the frame"
e2e_wait_for "1Hilfe" || e2e_fail "key bar not back after the editor"
[ "$(cat MEMO/Meier.001)" = "Memo aus dem Test" ] || e2e_fail "memo text: $(cat MEMO/Meier.001)"
[ "$(e2e_text_at 6 15 5)" = "Meier" ] || e2e_fail "address not shown again"
# F4 again edits the same file.
e2e_send F4
for _ in $(seq 100); do [ "$(wc -l < MEMO/Meier.001)" = 2 ] && break; sleep 0.05; done
[ "$(wc -l < MEMO/Meier.001)" = 2 ] || e2e_fail "second edit not in the same file"
e2e_wait_for "[Meier.001   ]" || e2e_fail "memo name lost"

# --- the shell menu: Ctrl-H, entry 1 with %N ---
e2e_send C-h
e2e_wait_for "[Shell Menü]" || e2e_fail "no shell menu"
e2e_wait_for "1.Shell: pelkargs %N" || e2e_fail "entry 1 not listed"
e2e_send_text 1
for _ in $(seq 100); do [ -s args.txt ] && break; sleep 0.05; done
[ "$(cat args.txt)" = "Meier" ] || e2e_fail "shell entry arguments: $(cat args.txt 2>/dev/null)"
e2e_wait_for "1Hilfe" || e2e_fail "main screen not rebuilt after the shell"
e2e_wait_gone "[Shell Menü]" || e2e_fail "menu stayed"
[ "$(e2e_text_at 6 15 5)" = "Meier" ] || e2e_fail "address not shown after the shell"
# A name with blanks arrives as one argument.
e2e_send Down
e2e_wait_for "[   2/   2]" || e2e_fail "Down"
rm -f args.txt
e2e_send C-h
e2e_wait_for "[Shell Menü]" || e2e_fail "no shell menu (2)"
e2e_send_text 2
for _ in $(seq 100); do [ -s args.txt ] && break; sleep 0.05; done
[ "$(cat args.txt)" = "$(printf 'Wort\nAnna')" ] || e2e_fail "entry 2 arguments: $(cat args.txt 2>/dev/null)"
e2e_wait_for "1Hilfe" || e2e_fail "main screen not rebuilt after entry 2"
e2e_send Home
e2e_wait_for "[   1*   2]" || e2e_fail "Home"

# --- Shift-F6: a new call remark for Meier ---
e2e_send S-F6
e2e_wait_for "[Gesprächsnotiz »Meier«]" || e2e_fail "no new-remark dialog"
e2e_send Enter
e2e_wait_for "Meier Hans" || e2e_fail "partner not taken from the address"
e2e_wait_for "Alt-S Text sichern und zurück" || e2e_fail "no status line of the text"
e2e_send_text "Angebot besprochen"
e2e_wait_for "Angebot besprochen" || e2e_fail "typed line not shown"
e2e_send M-s
e2e_wait_gone "[Gesprächsnotiz" || e2e_fail "dialog did not close"
e2e_wait_for "1Hilfe" || e2e_fail "key bar not back after the dialog"
[ "$(stat -c %s gNotiz.PLK)" = 823 ] || e2e_fail "gNotiz.PLK size $(stat -c %s gNotiz.PLK)"
quit
[ "$(memo_of 1)" = "Meier.001" ] || e2e_fail "MemoDatei of Meier not saved: $(memo_of 1)"

# --- an editor that writes nothing: no memo for van der Berg ---
config "$prog/idle-editor"
start
e2e_send Down
e2e_wait_for "[   2/   2]" || e2e_fail "Down (2)"
e2e_send F4
e2e_wait_for "1Hilfe" || e2e_fail "key bar not back after the idle editor"
e2e_wait_for "van der Berg" || e2e_fail "address not shown after the idle editor"
[ "$(e2e_text_at 18 48 14)" = "══════════════" ] || e2e_fail "memo mark shown: $(e2e_row 18)"
[ -z "$(ls MEMO | grep -v Meier.001)" ] || e2e_fail "files left in MEMO: $(ls MEMO)"

# --- F6 after the restart lists the remark; Ins adds a second ---
e2e_send F6
e2e_wait_for "[Auswahl Gesprächsnotizen]" || e2e_fail "no remark list"
[ "$(e2e_text_at 4 10 14)" = "  1 Meier Hans" ] || e2e_fail "first list line: $(e2e_row 4)"
e2e_send Enter
e2e_wait_for "[Text 1 »Meier Hans«]" || e2e_fail "remark not shown"
e2e_wait_for "Angebot besprochen" || e2e_fail "remark text not shown"
e2e_send Space
e2e_wait_gone "[Text 1" || e2e_fail "remark window stayed"
e2e_send IC
e2e_wait_for "[Gesprächsnotiz »van der Berg«]" || e2e_fail "Ins did not start a new remark"
e2e_send_text "Schulz"
e2e_send Enter
e2e_wait_for "Alt-S Text sichern und zurück" || e2e_fail "no status line of the text (2)"
e2e_send_text "Rückruf morgen"
e2e_wait_for "Rückruf morgen" || e2e_fail "typed line not shown (2)"
e2e_send M-s
e2e_wait_for "1Hilfe" || e2e_fail "key bar not back after the second remark"
[ "$(stat -c %s gNotiz.PLK)" = 1646 ] || e2e_fail "gNotiz.PLK size after two: $(stat -c %s gNotiz.PLK)"
quit
[ -z "$(memo_of 2)" ] || e2e_fail "MemoDatei of van der Berg: $(memo_of 2)"

# --- the third run: both remarks listed; L drops the first on Esc ---
start
e2e_send F6
e2e_wait_for "[Auswahl Gesprächsnotizen]" || e2e_fail "no remark list (3)"
[ "$(e2e_text_at 5 10 10)" = "  2 Schulz" ] || e2e_fail "second list line: $(e2e_row 5)"
e2e_send Up
e2e_send_text l
for _ in $(seq 100); do [ "$(e2e_text_at 4 68 1)" = "*" ] && break; sleep 0.05; done
[ "$(e2e_text_at 4 68 1)" = "*" ] || e2e_fail "no delete mark: $(e2e_row 4)"
e2e_send Escape
e2e_wait_gone "[Auswahl" || e2e_fail "list stayed"
for _ in $(seq 100); do [ "$(stat -c %s gNotiz.PLK)" = 823 ] && break; sleep 0.05; done
[ "$(stat -c %s gNotiz.PLK)" = 823 ] || e2e_fail "deleted remark still in the file"
dd if=gNotiz.PLK bs=1 skip=5 count=6 2>/dev/null | grep -q '^Schulz$' || e2e_fail "the wrong remark was dropped"

# --- deleting Meier deletes the memo too, after its own question ---
e2e_wait_for "[   1*   2]" || e2e_fail "not on Meier"
e2e_send DC
e2e_wait_for "wirklich gelöscht werden?" || e2e_fail "no delete question"
e2e_send_text j
e2e_wait_for "Memofile wird gelöscht! [J]a [N]ein" || e2e_fail "no memo question"
e2e_wait_for "[Warnung]" || e2e_fail "memo question title"
e2e_send_text j
e2e_wait_for "[   1/   1]" || e2e_fail "address not deleted"
[ ! -e MEMO/Meier.001 ] || e2e_fail "memo of the deleted address kept"
grep -aq "Lösche Memo Meier Hans" <(iconv -f CP850 -t UTF-8 Pelk.LOG) || e2e_fail "no log line for the memo"
quit

e2e_pass
