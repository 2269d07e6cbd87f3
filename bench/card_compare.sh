#!/usr/bin/env bash
# Whole programs on the same 9999 addresses, median wall time of several runs:
# Pelkcard export / import / query beside khard (reading the same vCards from
# a vdir; its query is mutt's "email --parsable") and abook (--convert both
# ways, --mutt-query).
#   PELK_BIN=build/bin bench/card_compare.sh [runs]
# Needs python3, khard and abook.
set -u
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-7}
: "${PELK_BIN:?PELK_BIN must name the directory of the built programs}"
T=$(mktemp -d "${TMPDIR:-/tmp}/pelk-card-bench.XXXXXX")
trap 'rm -rf "$T"' EXIT
export HOME="$T" XDG_CONFIG_HOME="$T/xdg" XDG_DATA_HOME="$T/xdg"
mkdir -p "$T/prog"
cp "$PELK_BIN/Pelkcard" "$T/prog/"
printf 'SPRACHE=1\n' > "$T/Pelk.CFG"
python3 "$here/../tests/e2e/card_data.py" many "$T/Pelk.DAT" 9999
card() { "$T/prog/Pelkcard" -d "$1" -c "$T/Pelk.CFG" "${@:2}"; }
card "$T/Pelk.DAT" export "$T/all.vcf" >/dev/null
card "$T/Pelk.DAT" export "$T/vdir/" >/dev/null
# One address's e-mail as the query text: exactly one match everywhere.
text=$(grep -a -m 4711 '^EMAIL' "$T/all.vcf" | tail -1 | sed 's/.*://; s/\r//')
printf '[addressbooks]\n[[pelk]]\npath = %s/vdir\n' "$T" > "$T/khard.conf"
abook --convert --informat vcard --infile "$T/all.vcf" --outformat abook --outfile "$T/abook.book"

# median_ms RUNS CMD...: runs the command (output dropped), prints the median in ms.
# PRE=... names a command run before each run, outside the time.
median_ms() {
  python3 - "$@" <<'PY'
import os, subprocess, sys, time
runs, cmd = int(sys.argv[1]), sys.argv[2:]
pre = os.environ.get("PRE", "")
times = []
for _ in range(runs):
    if pre:
        subprocess.run(["bash", "-c", pre])
    t = time.perf_counter()
    subprocess.run(["bash", "-c", " ".join(cmd)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append((time.perf_counter() - t) * 1000)
times.sort()
print(f"{times[len(times) // 2]:.1f}")
PY
}

printf '%-10s %-8s %10s\n' program task median_ms
printf '%-10s %-8s %10s\n' Pelkcard export "$(median_ms "$runs" "$T/prog/Pelkcard" -d "$T/Pelk.DAT" -c "$T/Pelk.CFG" export "$T/out.vcf")"
printf '%-10s %-8s %10s\n' Pelkcard import "$(PRE="rm -f $T/new.DAT $T/new.DAT.card" median_ms "$runs" "$T/prog/Pelkcard" -d "$T/new.DAT" -c "$T/Pelk.CFG" import "$T/all.vcf")"
printf '%-10s %-8s %10s\n' Pelkcard query "$(median_ms "$runs" "$T/prog/Pelkcard" -d "$T/Pelk.DAT" -c "$T/Pelk.CFG" query "$text")"
# A first export into an empty vdir and a first sync with one (9999 files each).
printf '%-10s %-8s %10s\n' Pelkcard vdir "$(PRE="rm -rf $T/vd" median_ms "$runs" "$T/prog/Pelkcard" -d "$T/Pelk.DAT" -c "$T/Pelk.CFG" export "$T/vd/")"
cp "$T/Pelk.DAT" "$T/sync.DAT"
printf '%-10s %-8s %10s\n' Pelkcard sync "$(PRE="rm -rf $T/vs $T/sync.DAT.card; mkdir $T/vs" median_ms "$runs" "$T/prog/Pelkcard" -d "$T/sync.DAT" -c "$T/Pelk.CFG" sync "$T/vs")"
printf '%-10s %-8s %10s\n' abook export "$(median_ms "$runs" abook --convert --informat abook --infile "$T/abook.book" --outformat vcard --outfile "$T/ab.vcf")"
printf '%-10s %-8s %10s\n' abook import "$(median_ms "$runs" abook --convert --informat vcard --infile "$T/all.vcf" --outformat abook --outfile "$T/ab2.book")"
printf '%-10s %-8s %10s\n' abook query "$(median_ms "$runs" abook --datafile "$T/abook.book" --mutt-query "$text")"
khard_runs=$(( runs < 3 ? runs : 3 ))  # seconds per run
printf '%-10s %-8s %10s\n' khard list "$(median_ms "$khard_runs" khard -c "$T/khard.conf" list)"
printf '%-10s %-8s %10s\n' khard query "$(median_ms "$khard_runs" khard -c "$T/khard.conf" email --parsable "$text")"
# The query must have found the one address in each program.
card "$T/Pelk.DAT" query "$text" | grep -c "$text" | grep -qx 1 || echo "warning: Pelkcard query did not find $text"
