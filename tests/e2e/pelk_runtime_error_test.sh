#!/usr/bin/env bash
# A runtime error ends Pelk through the exit handler: the red box, the abort
# line and the report line of the error code; the exit code is that code.
# Here the journal cannot be written (a directory stands where Pelk.$$$
# belongs): the first saved edit ends the run.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

prog=$(e2e_copy_programs)
{ pelk_header; pelk_record Adam Anton 1; } > "$prog/Pelk.DAT"
cp "$prog/Pelk.DAT" "$E2E_TMP/before.DAT"
mkdir "$prog/Pelk.\$\$\$"

e2e_start -d "$prog" -- ./Pelk
e2e_wait_for "10Ende" || e2e_fail "main screen not shown"
e2e_send Enter
e2e_wait_for "Adam" || e2e_fail "no address"
sleep 0.3
e2e_send_text "x"
sleep 0.1
e2e_send M-s
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end"
[ "$code" = 31 ] || e2e_fail "exit code $code"
e2e_wait_for "»Winners don't use Windows«" || e2e_fail "no red box"
[ "$(e2e_row 7)" = "-=> Programm abgebrochen! <=-" ] || e2e_fail "abort line: $(e2e_row 7)"
[ "$(e2e_row 8 | sed 's/ *$//')" = "DOS Fehler. Fehler-Code:  31 ->" ] || e2e_fail "report: $(e2e_row 8)"
[ "$(e2e_capture | grep -c "Fehler-Code")" = 1 ] || e2e_fail "report shown twice"
cmp -s "$prog/Pelk.DAT" "$E2E_TMP/before.DAT" || e2e_fail "data file changed"
e2e_pass
