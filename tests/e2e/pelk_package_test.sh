#!/usr/bin/env bash
# The Debian package of this build: cpack makes it, apt-get installs it, a
# user of the test's own starts Pelk from /usr/bin in tmux, adds an address
# and quits; the data lands owner-only in that user's ~/.local/share/pelk/,
# the configuration in ~/.config/pelk/; `man Pelk` renders; apt-get remove
# takes the programs and leaves the user's data alone. Needs root.
. "$(dirname "$0")/lib.sh"

if [ "$(id -u)" != 0 ]; then echo "SKIP: installing a package needs root"; exit 0; fi
for c in cpack apt-get dpkg-deb useradd userdel runuser man; do
  command -v "$c" >/dev/null 2>&1 || { echo "SKIP: $c missing"; exit 0; }
done
: "${PELK_BIN:?}"
build=$(cd "$PELK_BIN/.." && pwd)
[ -f "$build/CPackConfig.cmake" ] || { echo "FAIL: no CPackConfig.cmake in $build" >&2; exit 1; }
if dpkg -s pelk >/dev/null 2>&1; then
  echo "SKIP: a package pelk is installed on this machine already; the test leaves it alone"
  exit 0
fi
e2e_init

user=pelke2e$RANDOM
while id "$user" >/dev/null 2>&1; do user=pelke2e$RANDOM; done
installed=""
made_user=""
package_cleanup() {
  # The tmux server goes first, and with it the user's Pelk.
  e2e_cleanup
  if [ -n "$installed" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 remove -y -qq pelk >/dev/null 2>&1 || true
  fi
  if [ -n "$made_user" ]; then
    userdel -r "$user" >/dev/null 2>&1 || echo "could not remove the test user $user" >&2
  fi
}
trap package_cleanup EXIT
trap 'package_cleanup; exit 130' INT TERM HUP

# --- the package ---
mkdir -p "$E2E_TMP/pkg"
(cd "$E2E_TMP/pkg" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_TMP/pkg" >"$E2E_TMP/cpack.log" 2>&1) ||
  e2e_fail "cpack failed: $(tail -20 "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/pkg/pelk_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || e2e_fail "no pelk_*.deb made: $(ls "$E2E_TMP/pkg")"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/Pelk ./usr/bin/Pelkbday ./usr/bin/Pelkup ./usr/bin/Pelkcolor ./usr/share/pelk/Pelk.CFG \
  ./usr/share/man/man1/Pelk.1 ./usr/share/man/man1/Pelkbday.1 ./usr/share/man/man1/Pelkup.1 \
  ./usr/share/man/man1/Pelkcolor.1 ./usr/share/man/man5/Pelk.CFG.5; do
  printf '%s\n' "$contents" | grep -q " $f\$" || e2e_fail "$f not in the package"
done
# Nothing but the C and C++ runtime, the terminfo library (priority required
# on Debian) and, in a test build, a sanitizer's runtime.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || e2e_fail "the package names no dependencies"
for d in $(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/(.*//; s/ //g'); do
  case "$d" in
    libc6 | libstdc++6 | libgcc-s1 | libtinfo6 | libasan[0-9]* | libubsan[0-9]* | libtsan[0-9]*) ;;
    *) e2e_fail "unexpected dependency $d in: $depends" ;;
  esac
done

DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq "$deb" >"$E2E_TMP/apt.log" 2>&1 ||
  e2e_fail "apt-get install failed: $(tail -20 "$E2E_TMP/apt.log")"
installed=1
[ -x /usr/bin/Pelk ] || e2e_fail "/usr/bin/Pelk not installed"
[ "$(/usr/bin/Pelk --version)" = "Pelk 1.80" ] || e2e_fail "installed Pelk --version"

# --- Pelk as a user of its own ---
useradd -m -s /bin/sh "$user" || e2e_fail "useradd $user failed"
made_user=1
home=$(getent passwd "$user" | cut -d: -f6)
as_user=(runuser -u "$user" -- env -i "HOME=$home" "USER=$user" "LOGNAME=$user" PATH=/usr/bin:/bin
  TERM=xterm-256color LANG=de_DE.UTF-8 "ASAN_OPTIONS=${ASAN_OPTIONS:-}" "UBSAN_OPTIONS=${UBSAN_OPTIONS:-}")
e2e_start -d "$home" -- "${as_user[@]}" Pelk
e2e_wait_for "Pelk.DAT nicht gefunden." || e2e_fail "no notice of the new data file"
e2e_send Space
e2e_wait_for "Noch immer keine Adresse als eigene" || e2e_fail "no own-address notice"
e2e_send Space
e2e_wait_gone "Noch immer keine Adresse" || e2e_fail "notice stayed"
e2e_wait_for "1Hilfe" || e2e_fail "no main screen"
e2e_send IC
e2e_wait_for "Alt-S Zurück und sichern" || e2e_fail "no edit form"
e2e_send_text zander
e2e_wait_for "zander" || e2e_fail "typing in the form"
e2e_send M-s
e2e_wait_for "Zander" || e2e_fail "the new address is not shown"
e2e_send F10
code=$(e2e_wait_exit) || e2e_fail "F10 did not end Pelk"
[ "$code" = 0 ] || e2e_fail "exit code $code"

data="$home/.local/share/pelk/Pelk.DAT"
[ -f "$data" ] || e2e_fail "no $data"
# Owner-only: 600, or 400 with the write bit that Pelk takes away between saves.
case "$(stat -c '%a %U' "$data")" in
  "600 $user" | "400 $user") ;;
  *) e2e_fail "data file: $(stat -c '%a %U' "$data")" ;;
esac
[ "$(stat -c %a "$home/.local/share/pelk")" = 700 ] || e2e_fail "data folder not owner-only"
grep -qa Zander "$data" || e2e_fail "the new address is not in the data file"
cfg="$home/.config/pelk/Pelk.CFG"
[ "$(stat -c '%a %U' "$cfg")" = "600 $user" ] || e2e_fail "configuration: $(stat -c '%a %U' "$cfg" 2>&1)"
grep -qa '^SPRACHE=0$' "$cfg" || e2e_fail "German locale, yet SPRACHE is not 0"
ls /usr/bin | grep -q '^Pelk\.\(DAT\|CFG\|LOG\)$' && e2e_fail "files written beside the installed programs"

# --- the manual ---
if [ -e /usr/share/man/man1/Pelk.1 ] || [ -e /usr/share/man/man1/Pelk.1.gz ]; then
  page=$(MANPAGER=cat MANWIDTH=80 man Pelk 2>&1) || e2e_fail "man Pelk failed: $page"
  printf '%s\n' "$page" | grep -q "Pelk - address manager for the text terminal" || e2e_fail "man Pelk: $page"
  page=$(MANPAGER=cat MANWIDTH=80 man 5 Pelk.CFG 2>&1) || e2e_fail "man 5 Pelk.CFG failed: $page"
  printf '%s\n' "$page" | grep -q "BUNDESLAND" || e2e_fail "man 5 Pelk.CFG: $page"
else
  grep -rqs 'path-exclude=*/usr/share/man' /etc/dpkg/dpkg.cfg.d || e2e_fail "the manual pages were not installed"
  echo "NOTE: dpkg on this machine leaves out manual pages; rendered from the package instead"
  dpkg-deb -x "$deb" "$E2E_TMP/x"
  MANPAGER=cat MANWIDTH=80 man -l "$E2E_TMP/x/usr/share/man/man1/Pelk.1" | grep -q "Pelk - address manager" ||
    e2e_fail "the manual page does not render"
fi

# --- removal keeps the user's data ---
before=$(md5sum < "$data")
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 remove -y -qq pelk >"$E2E_TMP/apt.log" 2>&1 ||
  e2e_fail "apt-get remove failed: $(tail -20 "$E2E_TMP/apt.log")"
installed=""
[ -e /usr/bin/Pelk ] && e2e_fail "/usr/bin/Pelk still there after removal"
[ "$(md5sum < "$data")" = "$before" ] || e2e_fail "removal changed the data file"
[ -f "$cfg" ] || e2e_fail "removal took the user's configuration"
e2e_pass
