#!/usr/bin/env bash
# Pelk /? shows the German usage on a cleared screen, waits for a key and
# ends with exit code 0, without reading the configuration or the data file.
# Option letters are case-insensitive; a /D: file that does not exist is
# created empty under the name as written (its case kept).
. "$(dirname "$0")/lib.sh"
e2e_init

prog=$(e2e_copy_programs)
# A configuration that would show its token error if it were read.
printf 'GARBAGE=1\r\n' > "$prog/Pelk.CFG"

e2e_start -d "$prog" -- ./Pelk /?
e2e_wait_for "Pelk Adressen Verwaltung 1.80" || e2e_fail "no usage"
screen=$(e2e_capture)
want="
Pelk Adressen Verwaltung 1.80
Pelk /C:ConfigFile /D:DatenDatei /?

z.B. Pelk /C:Pelk01.Cfg /D:Pelk01.DAT
benutzt die Config Einträge aus »Pelk01.CFG« und liest die Daten aus
»Pelk01.DAT«

Weiter mit 'ner Taste"
got=$(printf '%s\n' "$screen" | sed -n '1,9p' | sed 's/ *$//')
[ "$got" = "$want" ] || e2e_fail "usage text:
$got"
e2e_send Space
code=$(e2e_wait_exit) || e2e_fail "Pelk /? did not end after a key"
[ "$code" = 0 ] || e2e_fail "exit code $code"
[ -e "$prog/Pelk.DAT" ] && e2e_fail "/? created the data file"
[ -e "$prog/Pelk.LOG" ] && e2e_fail "/? wrote the log"

# Lower-case option, file name with its case; the configuration's unknown
# key is reported (so /C: and the default are read after the command line).
mkdir -p "$prog/Daten"
e2e_start -d "$prog" -- ./Pelk /d:Daten/MeineAdressen.Dat "/c:$prog/Pelk.CFG"
e2e_wait_for "GARBAGE" || e2e_fail "configuration of /c: not read"
[ -e "$prog/Daten/MeineAdressen.Dat" ] || e2e_fail "/d: file not created with its case"
e2e_pass
