#!/usr/bin/env bash
# The address list printed from Pelk through a real print spooler: a CUPS
# scheduler of the test's own on a unix socket, with a raw queue whose
# device appends every job to a file; the file must hold the exact bytes.
# Then the spooler missing or failing: Pelk shows "Drucker nicht bereit",
# goes on, and still saves the change made before.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/pelk_data.sh"
e2e_init

# CUPS from Debian (cups, cups-client, cups-bsd); ./dev test installs them too.
if ! command -v cupsd >/dev/null 2>&1 || ! command -v lp >/dev/null 2>&1 || ! command -v lpadmin >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cups cups-client cups-bsd >/dev/null 2>&1 ||
      { DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null 2>&1 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cups cups-client cups-bsd >/dev/null 2>&1; }
  fi
fi
command -v cupsd >/dev/null 2>&1 && command -v lp >/dev/null 2>&1 && command -v lpadmin >/dev/null 2>&1 ||
  { echo "SKIP: CUPS missing (Debian packages cups cups-client cups-bsd; ./dev test installs them)"; exit 0; }
[ "$(id -u)" = 0 ] || { echo "SKIP: the test scheduler needs root to run its backend"; exit 0; }

# ---------------------------------------------------------------- the scheduler
cups=$E2E_TMP/cups
mkdir -p "$cups"/{root/ppd,root/ssl,spool,cache,state,tmp,log,out,bin/backend}
chmod 755 "$cups" "$cups/bin" "$cups/bin/backend"
chmod 1777 "$cups/tmp" "$cups/out"
chgrp lp "$cups"/{spool,cache,state,root} 2>/dev/null || true
chmod 0775 "$cups"/{spool,cache,state}
sock=$cups/cups.sock
out=$cups/out/printer.out
# The programs of CUPS, and the test's own backend: it appends each job to
# the file its device URI names (mode 0700: run as root, as CUPS does then).
for x in filter daemon monitor notifier cgi-bin driver; do
  [ -e /usr/lib/cups/$x ] && ln -s /usr/lib/cups/$x "$cups/bin/$x"
done
cat > "$cups/bin/backend/pelkfile" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct pelkfile "Unknown" "Pelk test file"'; exit 0; fi
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >> "${DEVICE_URI#pelkfile:}" || exit 1
BACKEND
chmod 0700 "$cups/bin/backend/pelkfile"
cat > "$cups/cupsd.conf" <<CONF
Listen $sock
LogLevel info
Browsing Off
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$cups/cups-files.conf" <<CONF
ServerRoot $cups/root
ServerBin $cups/bin
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Sandboxing Relaxed
User lp
Group lp
SystemGroup root
CONF

cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
cupsd_pid=$!
stop_cupsd() { kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null; e2e_cleanup; }
trap stop_cupsd EXIT
export CUPS_SERVER=$sock
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpstat -r >/dev/null 2>&1 || e2e_fail "cupsd did not start: $(tail -5 "$cups/log/error_log" 2>/dev/null)"
lpadmin -p pelktest -E -v "pelkfile:$out" 2>/dev/null || e2e_fail "lpadmin could not add the queue"
lpadmin -d pelktest || e2e_fail "lpadmin could not make the queue the default"

# Waits until the scheduler has no job left and the file holds $1 bytes.
wait_printed() {
  local want=$1 end=$((SECONDS + 30))
  while [ $SECONDS -lt $end ]; do
    if [ -z "$(lpstat -o 2>/dev/null)" ] && [ -f "$out" ] && [ "$(stat -c %s "$out")" -ge "$want" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}

# ---------------------------------------------------------------- Pelk
prog=$(e2e_copy_programs)
cd "$prog" || e2e_fail "no program dir"
{
  pelk_header
  # Name Vorname Strasse PLZ Ort Land Tel1 Tel2 Tel3 K1 K2 K3 Fax Geboren User1 User2 User0 eMail Kennung Memo Gruppen
  pelk_fields Adam Anton "Am Weg 1" 10115 Berlin D "030 111" "" "0171 2" Buero "" "" "030 112" 01.02.1960 "" "" "" "" 1 "" 0
  pelk_fields Bauer Berta "" 20095 Hamburg "" "" "040 5" "" "" "" "" "" "" "" "" "" "" 0 "" 0
  pelk_fields Meier Hans "Dorfstr. 3" "" Ulm "" "" "" "" "" "" "" "" "" "" "" "" "" 0 "" 0
} > Pelk.DAT
# Two addresses a page, and codes before the list.
sed -i -e 's/^DRUCKERPELKP=.*/DRUCKERPELKP=2/' -e 's/^DRUCKERCODELISTE=.*/DRUCKERCODELISTE=#27#64/' Pelk.CFG
grep -q '^DRUCKERPELKP=2' Pelk.CFG && grep -q '^DRUCKERCODELISTE=#27#64' Pelk.CFG || e2e_fail "configuration not set"

e2e_start -d "$prog" -e "CUPS_SERVER=$sock" -- ./Pelk
e2e_wait_for "[   1*   3]" || e2e_fail "main screen not shown"
e2e_send F3
e2e_wait_for "[Export & Pils]" || e2e_fail "no export menu"
e2e_wait_for "alle Adressen auf Drucker" || e2e_fail "menu entries missing"
e2e_send Down Down Down Down Enter
e2e_wait_gone "[Export & Pils]" || e2e_fail "menu stayed"
wait_printed 100 || e2e_fail "nothing printed: $(tail -5 "$cups/log/error_log")"
# The page header holds the time of printing: take it from the output.
stamp=$(grep -a -o 'Adressliste vom [0-9][0-9]\.[0-9][0-9]\.[0-9]\{4\} [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' "$out" | head -1)
stamp=${stamp#Adressliste vom }
[ -n "$stamp" ] || e2e_fail "no page header in the output"
header() { printf '\r\n\r\n    Adressliste vom %s%27sSeite: %2d\r\n\r\r\n' "$stamp" "" "$1"; }
{
  printf '\033@'
  header 1
  printf '    1 Adam Anton *01.02.1960\r\n      D - 10115 Berlin, Am Weg 1\r\n      Buero:030 111 #3:0171 2 Fax:030 112 \r\n'
  printf '    2 Bauer Berta\r\n      20095 Hamburg\r\n      #2:040 5 \r\n'
  printf '\f'
  header 2
  printf '    3 Meier Hans\r\n      Ulm, Dorfstr. 3\r\n      \r\n'
  printf '\f'
} > "$E2E_TMP/expected.prn"
wait_printed "$(stat -c %s "$E2E_TMP/expected.prn")" || true
cmp "$E2E_TMP/expected.prn" "$out" ||
  { od -c "$out" | head -40 >&2; e2e_fail "printed bytes differ"; }
grep -a -q 'Drucke Adressenliste' Pelk.LOG || e2e_fail "no log line for the list"
e2e_wait_for "Adam" || e2e_fail "main screen not back"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end"
[ "$code" = 0 ] || e2e_fail "exit code $code"

# ---------------------------------------------------------------- spooler failing
cp Pelk.DAT "$E2E_TMP/before.dat"
printed=$(stat -c %s "$out")
e2e_start -d "$prog" -e "CUPS_SERVER=$E2E_TMP/no-scheduler.sock" -- ./Pelk
e2e_wait_for "[   1*   3]" || e2e_fail "main screen not shown (2)"
# An unsaved change: group 1 for Adam.
e2e_send C-F1
e2e_wait_for "[1]═" || e2e_fail "Ctrl-F1 did not set group 1"
e2e_send F3
e2e_wait_for "[Export & Pils]" || e2e_fail "no export menu (2)"
e2e_send Down Down Down Down Enter
e2e_wait_for "Drucker nicht bereit" || e2e_fail "no printer error"
e2e_wait_for "[Fehler/Error]" || e2e_fail "not the export error box"
e2e_wait_for "lp: " || e2e_fail "the spooler's complaint is not shown"
e2e_wait_for "Allgemeiner Fehler" || e2e_fail "no error text"
e2e_send Space
e2e_wait_gone "Drucker nicht bereit" || e2e_fail "error box stayed"
e2e_wait_for "[   1*   3]" || e2e_fail "main screen not back after the error"

# The single address fails the same way.
e2e_send F3
e2e_wait_for "[Export & Pils]" || e2e_fail "no export menu (3)"
e2e_send Down Down Enter
e2e_wait_for "Drucker nicht bereit" || e2e_fail "no printer error for the single address"
e2e_send Space
e2e_wait_gone "Drucker nicht bereit" || e2e_fail "error box stayed (2)"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end after the printer errors"
[ "$code" = 0 ] || e2e_fail "exit code $code after the printer errors"
cmp -s Pelk.DAT "$E2E_TMP/before.dat" && e2e_fail "the change made before the printer error was not saved"
[ "$(stat -c %s "$out")" = "$printed" ] || e2e_fail "a failed job reached the printer"

# ---------------------------------------------------------------- no spooler at all

# A PATH without lp, but with what the tmux wrapper of lib.sh runs.
mkdir -p "$E2E_TMP/nolp"
for tool in stty sleep mv; do ln -s "$(command -v $tool)" "$E2E_TMP/nolp/$tool"; done
e2e_start -d "$prog" -e "PATH=$E2E_TMP/nolp" -e "CUPS_SERVER=$sock" -- ./Pelk
e2e_wait_for "[   1*   3]" || e2e_fail "main screen not shown (3)"
e2e_send F3
e2e_wait_for "[Export & Pils]" || e2e_fail "no export menu (4)"
e2e_send Down Down Enter
e2e_wait_for "Drucker nicht bereit" || e2e_fail "no error without lp"
e2e_wait_for "Datei nicht gefunden" || e2e_fail "missing lp not told"
e2e_send Space
e2e_wait_gone "Drucker nicht bereit" || e2e_fail "error box stayed (3)"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "Pelk did not end without lp"
[ "$code" = 0 ] || e2e_fail "exit code $code without lp"
e2e_pass
