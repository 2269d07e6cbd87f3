#!/usr/bin/env bash
# Where the files live, as the programs see it: a program folder without
# Pelk.CFG and Pelk.DAT uses the XDG places (made owner-only, the configuration
# written once with the locale's language, never changed after); /D: names a
# data file from the current directory; -h, --help and --version answer
# without a terminal; Pelk without a terminal or on one below 80x25 ends with
# one line.
. "$(dirname "$0")/lib.sh"
e2e_init

# The layout of an installation: bin/ and share/pelk/ with the template.
prog=$(e2e_copy_programs "$E2E_TMP/inst/bin")
rm "$prog/Pelk.CFG"  # not portable: the folder holds neither Pelk.CFG nor Pelk.DAT
mkdir -p "$E2E_TMP/inst/share/pelk"
cp "$PELK_BIN/../share/pelk/Pelk.CFG" "$E2E_TMP/inst/share/pelk/"
cfg="$XDG_CONFIG_HOME/pelk/Pelk.CFG"
data="$XDG_DATA_HOME/pelk"
mode() { stat -c %a "$1"; }

# --- the Linux habits, in a pipe ---
for p in Pelk Pelkbday Pelkup Pelkcolor; do
  out=$(LC_ALL=C.UTF-8 "$prog/$p" --version </dev/null) || e2e_fail "$p --version failed"
  [ "$out" = "$p 1.80" ] || e2e_fail "$p --version: $out"
  for opt in -h --help; do
    out=$(LC_ALL=C.UTF-8 "$prog/$p" $opt </dev/null) || e2e_fail "$p $opt failed"
    [ "$(printf '%s\n' "$out" | head -1 | cut -d' ' -f1-2)" = "Usage: $p" ] || e2e_fail "$p $opt: $out"
  done
done
out=$(LANG=de_DE.UTF-8 LC_ALL= "$prog/Pelk" --help)
[ "$(printf '%s\n' "$out" | head -1)" = "Aufruf: Pelk [/D:Datendatei] [/C:Konfigurationsdatei] [/?]" ] ||
  e2e_fail "German help: $out"
# Pelkcolor's help names the configuration the rule chose.
LC_ALL=C.UTF-8 "$prog/Pelkcolor" --help | grep -qF "(here: $cfg)" || e2e_fail "Pelkcolor help names no Pelk.CFG"

# --- without a terminal: one line, exit 1, for Pelk and for Pelk /? ---
for args in "" "/?"; do
  out=$(cd "$E2E_TMP" && LC_ALL=C.UTF-8 "$prog/Pelk" $args </dev/null 2>&1)
  code=$?
  [ "$code" = 1 ] || e2e_fail "Pelk $args without a terminal: exit $code"
  [ "$out" = "Pelk needs a terminal as its input and output (xterm, tmux or the console, for example)." ] ||
    e2e_fail "Pelk $args without a terminal said: $out"
done

# --- a terminal of 79x25: one line, a clean end, no file made ---
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
E2E_RUN=$((E2E_RUN + 1))
E2E_EXIT_FILE="$E2E_TMP/.exit.small"
_e2e_tmux start-server \; set-option -g exit-empty off \; set-option -g status off \; \
  new-session -d -s "$E2E_SESSION" -x 79 -y 25 -c "$E2E_TMP" \
  env TERM=xterm-256color LC_ALL=C.UTF-8 /bin/sh -c \
  'i=0; while [ "$(stty size 2>/dev/null)" != "25 79" ] && [ $i -lt 100 ]; do sleep 0.02; i=$((i+1)); done
   "$@"; echo $? > "$0.tmp"; mv "$0.tmp" "$0"; exec sleep 1000000' "$E2E_EXIT_FILE" "$prog/Pelk"
code=$(e2e_wait_exit) || e2e_fail "Pelk kept running on 79x25"
[ "$code" = 1 ] || e2e_fail "exit code on 79x25: $code"
e2e_wait_for "Pelk needs a terminal of at least 80x25 characters; this one has 79x25." ||
  e2e_fail "no size line: $E2E_LAST_SCREEN"
[ "$(e2e_capture | grep -c .)" = 1 ] || e2e_fail "more than the one line on the screen: $(e2e_capture)"
[ -e "$data" ] && e2e_fail "a refused start made the data folder"

# --- first start in the XDG places, German locale ---
e2e_start -d "$E2E_TMP" -e LC_ALL=de_DE.UTF-8 -- "$prog/Pelk"
e2e_wait_for "Pelk.DAT nicht gefunden." || e2e_fail "no notice of the new data file: $E2E_LAST_SCREEN"
e2e_send Space
e2e_wait_for "Noch immer keine Adresse als eigene" || e2e_fail "no own-address notice: $E2E_LAST_SCREEN"
e2e_send Space
e2e_wait_gone "Noch immer keine Adresse" || e2e_fail "notice stayed"
e2e_wait_for "1Hilfe" || e2e_fail "no German key bar: $E2E_LAST_SCREEN"
# A new address through the form.
e2e_send IC
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no edit form: $E2E_LAST_SCREEN"
e2e_send_text zander
e2e_wait_for "zander" || e2e_fail "typing in the form"
e2e_send M-s
e2e_wait_for "Zander" || e2e_fail "new address not shown: $E2E_LAST_SCREEN"
[ "$(mode "$XDG_CONFIG_HOME")" = 700 ] && [ "$(mode "$XDG_CONFIG_HOME/pelk")" = 700 ] || e2e_fail "config folders not owner-only"
[ "$(mode "$XDG_DATA_HOME/pelk")" = 700 ] || e2e_fail "data folder not owner-only"
[ "$(mode "$cfg")" = 600 ] || e2e_fail "Pelk.CFG mode $(mode "$cfg")"
grep -qa '^SPRACHE=0$' "$cfg" || e2e_fail "first start did not write SPRACHE=0"
# German: the template as it stands.
cmp -s "$cfg" "$PELK_BIN/../share/pelk/Pelk.CFG" || e2e_fail "configuration differs from the template"
for d in BACKUP MEMO EXPORT; do [ "$(mode "$data/$d")" = 700 ] || e2e_fail "$d/ not owner-only in the data folder"; done
[ -e "$prog/Pelk.DAT" ] || [ -e "$prog/Pelk.LOG" ] || [ -e "$prog/BACKUP" ] && e2e_fail "files beside the programs"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"
# Owner-only: 600, or 400 with the write bit that Pelk takes away between saves.
case "$(mode "$data/Pelk.DAT")" in 600 | 400) ;; *) e2e_fail "Pelk.DAT mode $(mode "$data/Pelk.DAT")" ;; esac
[ -s "$data/Pelk.LOG" ] || e2e_fail "no log in the data folder"

# --- a later start under an English locale leaves the edited configuration alone ---
printf 'SCREENSAVER=0\n' >> "$cfg"
before=$(md5sum < "$cfg")
e2e_start -d "$E2E_TMP" -e LC_ALL=en_US.UTF-8 -- "$prog/Pelk"
e2e_wait_for "Noch immer keine Adresse als eigene" || e2e_fail "second start not German: $E2E_LAST_SCREEN"
e2e_send Space
e2e_wait_gone "Noch immer keine Adresse" || e2e_fail "notice stayed (2)"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk (2)"
[ "$(md5sum < "$cfg")" = "$before" ] || e2e_fail "a later start changed Pelk.CFG"

# --- English first start; /D: relative to the current directory ---
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
mkdir -p "$E2E_TMP/work/sub"
e2e_start -d "$E2E_TMP/work" -e LC_ALL=en_US.UTF-8 -- "$prog/Pelk" /D:sub/Mine.DAT
e2e_wait_for "Mine.DAT" || e2e_fail "no notice of the new data file (3): $E2E_LAST_SCREEN"
e2e_send Space
e2e_wait_for "Still no address marked as your own" || e2e_fail "no English notice: $E2E_LAST_SCREEN"
e2e_send Space
e2e_wait_gone "Still no address" || e2e_fail "notice stayed (3)"
e2e_wait_for "1Help" || e2e_fail "no English key bar: $E2E_LAST_SCREEN"
grep -qa '^SPRACHE=1$' "$cfg" || e2e_fail "English first start did not write SPRACHE=1"
[ -f "$E2E_TMP/work/sub/Mine.DAT" ] || e2e_fail "/D: file not made in the current directory"
[ -e "$data/Pelk.DAT" ] && e2e_fail "/D: given, yet Pelk.DAT made"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk (3)"
[ -s "$data/Pelk.LOG" ] || e2e_fail "no log in the data folder with /D:"

# --- a folder that cannot be made: one line naming it and the reason ---
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
printf x > "$E2E_TMP/afile"
e2e_start -d "$E2E_TMP" -e "XDG_DATA_HOME=$E2E_TMP/afile" -- "$prog/Pelk"
code=$(e2e_wait_exit) || e2e_fail "Pelk kept running without its data folder"
[ "$code" = 1 ] || e2e_fail "exit code without the data folder: $code"
e2e_wait_for "a directory" || e2e_fail "no failure line: $E2E_LAST_SCREEN"
# One line, wrapped by the terminal at 80 columns.
[ "$(e2e_capture | sed 's/ *$//' | tr -d '\n')" = "Pelk: cannot create the folder $E2E_TMP/afile/pelk: Not a directory" ] ||
  e2e_fail "failure line: $(e2e_capture)"
e2e_pass
