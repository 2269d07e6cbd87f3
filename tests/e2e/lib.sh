# Helpers for the whole-program tests: a program runs in a detached tmux
# session of 80x25 on a tmux server of its own, keys go in with send-keys,
# the screen comes out with capture-pane.
#
# Use:
#   . "$(dirname "$0")/lib.sh"
#   e2e_init                                   # temp dir, own tmux socket, cleanup on exit
#   e2e_start -d "$dir" -e LANG=C.UTF-8 -- "$PELK_BIN/Pelkcolor"
#   e2e_wait_for "255" || e2e_fail "no table"
#   e2e_send Space ; e2e_send_text "abc"
#   code=$(e2e_wait_exit) ; e2e_capture ; e2e_capture_color
#   e2e_pass
#
# Every function reports failure by its return code; e2e_fail ends the test.
# PELK_BIN (directory of the built programs) and PELK_SOURCE (the repo) come
# from CTest.

set -u

E2E_NAME=$(basename "${0%.sh}")
E2E_TMP=""
E2E_SOCKET=""
E2E_SESSION="e2e"
E2E_TIMEOUT=${E2E_TIMEOUT:-10}   # seconds a wait gives the program by default
E2E_LAST_SCREEN=""
E2E_RUN=0
E2E_EXIT_FILE=""

_e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  if [ -n "$E2E_SOCKET" ]; then
    tmux -L "$E2E_SOCKET" -f /dev/null kill-server >/dev/null 2>&1 || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
  fi
  if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ] && [ -z "${E2E_KEEP:-}" ]; then
    rm -rf "$E2E_TMP"
  fi
}

# Temp dir (E2E_TMP), a unique tmux socket, cleanup on every exit.
e2e_init() {
  command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux missing"; exit 0; }
  : "${PELK_BIN:?PELK_BIN must name the directory of the built programs}"
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pelk-${E2E_NAME}.XXXXXX")
  E2E_SOCKET="pelk-${E2E_NAME}-$$-${RANDOM}${RANDOM}"
  # A program that does not run portable keeps its files in the test's folder,
  # never in the home of the one running the tests.
  export XDG_CONFIG_HOME="$E2E_TMP/xdg-config" XDG_DATA_HOME="$E2E_TMP/xdg-data"
  trap e2e_cleanup EXIT
  trap 'e2e_cleanup; exit 130' INT TERM HUP
}

# Copies the built programs and the configuration template (as Pelk.CFG
# beside them, which makes the folder a portable one) into a fresh directory
# and prints its path: a program directory of the test's own.
e2e_copy_programs() {
  local dest=${1:-$(mktemp -d "$E2E_TMP/prog.XXXXXX")}
  mkdir -p "$dest"
  local f
  for f in Pelk Pelkbday Pelkup Pelkcolor Pelkcard; do
    [ -e "$PELK_BIN/$f" ] && cp -p "$PELK_BIN/$f" "$dest/"
  done
  cp -p "$PELK_BIN/../share/pelk/Pelk.CFG" "$dest/Pelk.CFG"
  printf '%s\n' "$dest"
}

# e2e_start [-d workdir] [-e VAR=value]... [--] program [args...]
# Starts the program in a detached session of 80x25 (no status line) with
# TERM=xterm-256color. A small sh wrapper makes sure the pane is 80x25
# before the program measures it (at most 2 s), waits for the program, keeps its
# exit code in a file and then sleeps without printing anything, so the
# screen stays exactly as the program left it. A session of an earlier
# e2e_start is ended first.
e2e_start() {
  local dir="$E2E_TMP" envs=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -d) dir=$2; shift 2 ;;
      -e) envs+=("$2"); shift 2 ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  [ $# -gt 0 ] || { echo "e2e_start: no program" >&2; return 1; }
  _e2e_tmux kill-session -t "$E2E_SESSION" >/dev/null 2>&1 || true
  E2E_RUN=$((E2E_RUN + 1))
  E2E_EXIT_FILE="$E2E_TMP/.exit.$E2E_RUN"
  rm -f "$E2E_EXIT_FILE"
  # Options first, in the same command queue as the session.
  _e2e_tmux start-server \; \
    set-option -g exit-empty off \; \
    set-option -g status off \; \
    set-option -g default-terminal xterm-256color \; \
    set-option -g history-limit 0 \; \
    set-option -g escape-time 10 \; \
    new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$dir" \
      env TERM=xterm-256color LC_ALL=C.UTF-8 "${envs[@]}" \
      /bin/sh -c 'i=0; while [ "$(stty size 2>/dev/null)" != "25 80" ] && [ $i -lt 100 ]; do sleep 0.02; i=$((i+1)); done
        "$@"; echo $? > "$0.tmp"; mv "$0.tmp" "$0"; exec sleep 1000000' \
      "$E2E_EXIT_FILE" "$@"
}

# Plain text of the pane, one line per row, trailing blanks kept.
e2e_capture() { _e2e_tmux capture-pane -p -N -t "$E2E_SESSION"; }
# The same with the colours as SGR escape sequences.
e2e_capture_color() { _e2e_tmux capture-pane -p -N -e -t "$E2E_SESSION"; }

# Row n (1-based) of the plain screen.
e2e_row() { e2e_capture | sed -n "${1}p"; }

# e2e_text_at row col len: the characters at that place.
e2e_text_at() {
  local line
  line=$(e2e_row "$1")
  LC_ALL=C.UTF-8 bash -c 'l=$1; printf "%s\n" "${l:$2:$3}"' _ "$line" "$(($2 - 1))" "$3"
}

# e2e_wait_for text [seconds]: waits until the screen shows text (fixed string).
e2e_wait_for() {
  local text=$1 limit=${2:-$E2E_TIMEOUT} end
  end=$((SECONDS + limit))
  while :; do
    E2E_LAST_SCREEN=$(e2e_capture 2>/dev/null)
    if printf '%s\n' "$E2E_LAST_SCREEN" | grep -qF -- "$text"; then return 0; fi
    [ $SECONDS -ge $end ] && break
    sleep 0.05
  done
  echo "e2e_wait_for: \"$text\" not on screen after ${limit}s; screen:" >&2
  printf '%s\n' "$E2E_LAST_SCREEN" >&2
  return 1
}

# e2e_wait_gone text [seconds]: waits until the screen no longer shows text.
e2e_wait_gone() {
  local text=$1 limit=${2:-$E2E_TIMEOUT} end
  end=$((SECONDS + limit))
  while :; do
    E2E_LAST_SCREEN=$(e2e_capture 2>/dev/null)
    if ! printf '%s\n' "$E2E_LAST_SCREEN" | grep -qF -- "$text"; then return 0; fi
    [ $SECONDS -ge $end ] && break
    sleep 0.05
  done
  echo "e2e_wait_gone: \"$text\" still on screen after ${limit}s" >&2
  return 1
}

# Keys by tmux name (Space, Enter, Escape, F1, Up, C-x, M-x, ...), each as one key.
e2e_send() { _e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# Literal text, character by character.
e2e_send_text() { _e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"; }

# True while the program runs.
e2e_running() { [ -n "${E2E_EXIT_FILE:-}" ] && [ ! -e "$E2E_EXIT_FILE" ]; }

# Process id of the running program (the child of the wrapper shell), for
# tests that send it a signal.
e2e_pid() {
  local sh
  sh=$(_e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}') || return 1
  local kids
  kids=$(cat /proc/"$sh"/task/*/children 2>/dev/null) || return 1
  set -- $kids
  [ $# -ge 1 ] || return 1
  echo "$1"
}

# e2e_wait_exit [seconds]: waits for the program to end and prints its exit
# code (a signal gives 128 + its number); fails if it still runs then.
e2e_wait_exit() {
  local limit=${1:-$E2E_TIMEOUT} end
  end=$((SECONDS + limit))
  while e2e_running; do
    if [ $SECONDS -ge $end ]; then
      echo "e2e_wait_exit: still running after ${limit}s" >&2
      return 1
    fi
    sleep 0.05
  done
  [ -n "${E2E_EXIT_FILE:-}" ] || { echo "e2e_wait_exit: nothing started" >&2; return 1; }
  cat "$E2E_EXIT_FILE"
}

# e2e_sgr_at row col: the colours in force at that cell of the coloured
# capture, as "fg=<code> bg=<code>" (SGR codes: 30-37, 90-97, 38:5:n, 39 default;
# 40-47, 100-107, 48:5:n, 49 default). Reverse, bold and the like are listed after.
e2e_sgr_at() {
  local row=$1 col=$2 line screen prev
  screen=$(e2e_capture_color)
  line=$(printf '%s\n' "$screen" | sed -n "${row}p")
  # tmux carries colours over from the rows above: replay their SGRs first.
  prev=$(printf '%s\n' "$screen" | sed -n "1,$((row - 1))p" | grep -o $'\e\[[0-9;:]*m' | tr -d '\n')
  line="$prev$line"
  LC_ALL=C.UTF-8 bash -c '
    line=$1; want=$2
    fg=39; bg=49; extra=""; col=0; i=0; n=${#line}
    esc=$'"'"'\e'"'"'
    while [ $i -lt $n ]; do
      c=${line:$i:1}
      if [ "$c" = "$esc" ] && [ "${line:$((i+1)):1}" = "[" ]; then
        j=$((i+2)); params=""
        while [ $j -lt $n ]; do
          d=${line:$j:1}
          case "$d" in [0-9\;:]) params+=$d; j=$((j+1)) ;; *) break ;; esac
        done
        final=${line:$j:1}; i=$((j+1))
        [ "$final" = "m" ] || continue
        IFS=";" read -r -a ps <<< "${params:-0}"
        k=0
        while [ $k -lt ${#ps[@]} ]; do
          p=${ps[$k]:-0}
          case "$p" in
            0) fg=39; bg=49; extra="" ;;
            3[0-7]|9[0-7]|39) fg=$p ;;
            4[0-7]|10[0-7]|49) bg=$p ;;
            38|48)
              if [ "${ps[$((k+1))]:-}" = "5" ]; then
                v="$p:5:${ps[$((k+2))]:-0}"; k=$((k+2))
              else
                v="$p:2:${ps[$((k+2))]:-0}:${ps[$((k+3))]:-0}:${ps[$((k+4))]:-0}"; k=$((k+4))
              fi
              if [ "$p" = 38 ]; then fg=$v; else bg=$v; fi ;;
            *) extra="$extra $p" ;;
          esac
          k=$((k+1))
        done
        continue
      fi
      col=$((col+1))
      if [ $col -eq "$want" ]; then echo "fg=$fg bg=$bg$extra"; exit 0; fi
      i=$((i+1))
    done
    echo "fg=$fg bg=$bg$extra"
  ' _ "$line" "$col"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_SOCKET" ]; then
    echo "--- screen ---" >&2
    e2e_capture >&2 2>/dev/null || true
  fi
  exit 1
}

e2e_pass() {
  echo "PASS: $E2E_NAME"
  exit 0
}
