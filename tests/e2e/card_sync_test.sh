#!/bin/bash
# Pelkcard sync through a vdir that vdirsyncer keeps in step with a Radicale
# server on 127.0.0.1 (throwaway storage, no authentication). A second vdir,
# synced by its own vdirsyncer pair, plays the phone that edits on the server.
. "$(dirname "$0")/lib.sh"
e2e_init
for tool in radicale vdirsyncer python3; do
  command -v "$tool" >/dev/null || e2e_fail "$tool missing (./dev test installs it)"
done

RADICALE_PID=""
stop_servers() {
  if [ -n "$RADICALE_PID" ]; then
    kill "$RADICALE_PID" 2>/dev/null
    wait "$RADICALE_PID" 2>/dev/null
    RADICALE_PID=""
  fi
  e2e_cleanup
}
trap stop_servers EXIT
trap 'stop_servers; exit 130' INT TERM HUP

here=$(cd "$(dirname "$0")" && pwd)
T=$E2E_TMP
prog="$T/prog"
mkdir -p "$prog" "$T/storage" "$T/pelk-vdir/book" "$T/phone-vdir" "$T/status1" "$T/status2"
cp "$PELK_BIN/Pelkcard" "$prog/" || e2e_fail "no Pelkcard"
export XDG_CONFIG_HOME="$T/xdg" XDG_DATA_HOME="$T/xdg" HOME="$T"
printf 'SPRACHE=1\n' > "$T/Pelk.CFG"
data="$T/Pelk.DAT"
python3 "$here/card_data.py" sample "$data" || e2e_fail "no data file"
card() { "$prog/Pelkcard" -d "$data" -c "$T/Pelk.CFG" "$@"; }
dump() { python3 "$here/card_data.py" dump "$data"; }

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
radicale -C "" --server-hosts "127.0.0.1:$port" --auth-type none --rights-type owner_only \
  --storage-filesystem-folder "$T/storage" --logging-level warning > "$T/radicale.log" 2>&1 &
RADICALE_PID=$!
for _ in $(seq 100); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done
kill -0 "$RADICALE_PID" 2>/dev/null || e2e_fail "radicale did not start: $(cat "$T/radicale.log")"

vdir_conf() {  # vdir_conf LOCALDIR STATUSDIR
  cat <<EOF
[general]
status_path = "$2/"
[pair book]
a = "local"
b = "server"
collections = ["from a", "from b"]
conflict_resolution = "b wins"
[storage local]
type = "filesystem"
path = "$1/"
fileext = ".vcf"
[storage server]
type = "carddav"
url = "http://127.0.0.1:$port/"
username = "pelk"
password = "unused"
EOF
}
vdir_conf "$T/pelk-vdir" "$T/status1" > "$T/pelk.conf"
vdir_conf "$T/phone-vdir" "$T/status2" > "$T/phone.conf"
pelk_vs() { vdirsyncer -c "$T/pelk.conf" "$@" >> "$T/vdirsyncer.log" 2>&1 || e2e_fail "vdirsyncer $*: $(tail -5 "$T/vdirsyncer.log")"; }
phone_vs() { vdirsyncer -c "$T/phone.conf" "$@" >> "$T/vdirsyncer.log" 2>&1 || e2e_fail "phone vdirsyncer $*: $(tail -5 "$T/vdirsyncer.log")"; }
server_files() { find "$T/storage" -name '.Radicale*' -prune -o -name '*.vcf' -print | wc -l; }
# discover asks before it makes the address book on the server.
discover() { yes | vdirsyncer -c "$1" discover >> "$T/vdirsyncer.log" 2>&1 || e2e_fail "discover $1: $(tail -5 "$T/vdirsyncer.log")"; }

# The address book is made on the server by the first discover.
discover "$T/pelk.conf"
out=$(card sync "$T/pelk-vdir/book") || e2e_fail "first sync: $out"
grep -qF "3 to $T/pelk-vdir/book" <<<"$out" || e2e_fail "first sync summary: $out"
pelk_vs sync
[ "$(server_files)" = 3 ] || e2e_fail "server holds $(server_files) cards"

# --- an address added in Pelk reaches the server ---
cp "$PELK_BIN/Pelk" "$prog/" || e2e_fail "no Pelk"
chmod u+w "$data"
e2e_start -d "$T" -- "$prog/Pelk" "/D:$data" "/C:$T/Pelk.CFG"
e2e_wait_for "[   1/   3]" 15 || e2e_fail "Pelk did not start"
# The reminder that no own address is marked.
e2e_wait_for "Press any key to continue" || e2e_fail "no own-address reminder"
e2e_send Space
e2e_wait_gone "Press any key to continue" || e2e_fail "reminder stayed"
e2e_send IC
e2e_wait_for "Alt-S" || e2e_fail "no form for a new address"
e2e_send_text "Neumann"
e2e_send Tab
e2e_send_text "Nina"
e2e_send M-s
e2e_wait_for "Neumann" || e2e_fail "new address not shown"
e2e_send S-F2
sleep 0.5
e2e_send F10
e2e_wait_exit >/dev/null || e2e_fail "Pelk did not end"
grep -q '^Neumann|Nina|' <<<"$(dump)" || e2e_fail "Pelk did not write the new address: $(dump)"
out=$(card sync "$T/pelk-vdir/book") || e2e_fail "sync after the addition: $out"
grep -qF "1 to $T/pelk-vdir/book" <<<"$out" || e2e_fail "addition not written out: $out"
pelk_vs sync
[ "$(server_files)" = 4 ] || e2e_fail "server holds $(server_files) cards"
grep -rl --exclude-dir='.Radicale*' 'N:Neumann;Nina' "$T/storage" >/dev/null || e2e_fail "new address not on the server"

# --- a phone number changed on the server reaches Pelk's data file ---
discover "$T/phone.conf"
phone_vs sync
file=$(grep -l 'N:Müller;Jürgen' "$T/phone-vdir/book/"*.vcf) || e2e_fail "phone has no Müller"
sed -i 's/089 123456/089 999000/' "$file"
phone_vs sync
pelk_vs sync
out=$(card sync "$T/pelk-vdir/book") || e2e_fail "sync of the server change: $out"
grep -qF "1 changed from" <<<"$out" || e2e_fail "server change not taken: $out"
grep -q '^Müller|Jürgen|089 999000|Mag Kaffee' <<<"$(dump)" || e2e_fail "new number not in the data file: $(dump)"

# --- a conflict is reported and loses nothing ---
file=$(grep -l 'N:Schmidt;Anna' "$T/phone-vdir/book/"*.vcf) || e2e_fail "phone has no Schmidt"
sed -i 's/0221 777/0221 PHONE/' "$file"
phone_vs sync
pelk_vs sync
python3 "$here/card_data.py" set "$data" Schmidt Telefon1 "0221 PELK" || e2e_fail "edit in the data file"
out=$(card sync "$T/pelk-vdir/book") || e2e_fail "sync with a conflict: $out"
grep -qF "1 conflicts" <<<"$out" || e2e_fail "conflict not counted: $out"
grep -qF "Conflict: Schmidt Anna" <<<"$out" || e2e_fail "conflict not reported: $out"
grep -q '^Schmidt|Anna|0221 PELK|$' <<<"$(dump)" || e2e_fail "Pelk's version lost: $(dump)"
grep -q '^Schmidt|Anna|0221 PHONE|Sync-Konflikt: $' <<<"$(dump)" || e2e_fail "server's version lost: $(dump)"
pelk_vs sync
phone_vs sync
grep -l '0221 PELK' "$T/phone-vdir/book/"*.vcf >/dev/null || e2e_fail "Pelk's version not on the server"
grep -l '0221 PHONE' "$T/phone-vdir/book/"*.vcf >/dev/null || e2e_fail "server's version gone from the server"

# Everything settled: one more round changes nothing.
out=$(card sync "$T/pelk-vdir/book") || e2e_fail "last sync: $out"
grep -qF "0 to $T/pelk-vdir/book, 0 changed from $T/pelk-vdir/book, 0 new from" <<<"$out" ||
  e2e_fail "sync not settled: $out"

e2e_pass  # the EXIT trap stops the server
