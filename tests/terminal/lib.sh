# Shared steps of the terminal tests: start the real binary in tmux (at
# 80 x 25, or $COLUMNS_ROWS such as "80 24"), type keys, read the pane.
# Each test sources this file with
#   $1 = the everdeck binary, $2 = the source directory.
set -euo pipefail

EVERDECK=$1
SOURCE_DIR=$2
BUILD_DIR=$(dirname "$EVERDECK")
WORK=$(mktemp -d)
SOCKET="everdeck-test-$$"
SESSION=ed

tmx() { tmux -L "$SOCKET" "$@"; }

cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  pane >&2 || true
  exit 1
}

# Starts everdeck with the given arguments in $WORK, with the environment
# assignments in $EVERDECK_ENV ("COMSPEC=/bin/sh"); the exit code is
# written to $WORK/exit-code when the program ends.
start_everdeck() {
  local args="" columns rows
  read -r columns rows <<<"${COLUMNS_ROWS:-80 25}"
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  tmx -f /dev/null new-session -d -s "$SESSION" -x "$columns" -y "$rows" \
    "cd $(printf '%q' "$WORK") && TERM=${TEST_TERM:-xterm-256color} ${EVERDECK_ENV:-} $(printf '%q' "$EVERDECK")$args; echo \$? > exit-code; sleep 30"
  tmx set-option -t "$SESSION" status off >/dev/null
}

# Starts `everdeck ARGS` in $WORK in a tmux session of its own, NAME, for
# tests of several programs at once; its pid goes to $WORK/pid.NAME. With
# RUN_WITH set, that command runs everdeck (its first argument).
start_named() {
  local name=$1 args=""
  shift
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  tmx -f /dev/null new-session -d -s "$name" -x 80 -y 25 \
    "cd $(printf '%q' "$WORK") && echo \$\$ > pid.$name && TERM=xterm-256color exec ${RUN_WITH:-} $(printf '%q' "$EVERDECK")$args"
  tmx set-option -t "$name" status off >/dev/null
}
pane_of() { tmx capture-pane -p -t "$1"; }
session_ended() { ! tmx has-session -t "$1" 2>/dev/null; }
# Waits up to 10 s in the tmux session NAME for a text.
wait_in() {
  for _ in $(seq 100); do
    pane_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  echo "--- $1 ---" >&2
  pane_of "$1" >&2
  fail "timed out waiting in $1 for: $2"
}

pane() { tmx capture-pane -p -t "$SESSION"; }
pane_with_colours() { tmx capture-pane -p -e -t "$SESSION"; }
pane_row() { pane | sed -n "$(($1 + 1))p"; }

keys() { tmx send-keys -t "$SESSION" "$@"; }

# Waits up to 10 s for the pane to contain a text.
wait_for() {
  local text=$1
  for _ in $(seq 100); do
    pane | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "timed out waiting for: $text"
}

wait_for_exit() {
  for _ in $(seq 100); do
    [ -f "$WORK/exit-code" ] && return 0
    sleep 0.1
  done
  fail "the program did not end"
}

copy_samples() {
  "$BUILD_DIR/make_samples" "$WORK"
}

# Polls a command for up to 10 s: wait_until DESCRIPTION COMMAND [ARG...].
wait_until() {
  local what=$1
  shift
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting until $what"
}

pane_is() { [ "$(pane)" = "$1" ]; }

# Waits up to SECONDS (less than the 10 s of wait_for) for a text:
# wait_for_within SECONDS TEXT.
wait_for_within() {
  local tenths
  tenths=$(awk -v s="$1" 'BEGIN { print int(s * 10) }')
  for _ in $(seq "$tenths"); do
    pane | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$2 did not show within $1 s"
}

# True once the program has read every byte typed so far: nothing waits in
# the input queue of the pane's terminal.
keys_read() {
  python3 - "$(tmx display-message -p -t "$SESSION" '#{pane_tty}')" <<'PY'
import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
waiting = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
sys.exit(0 if waiting == 0 else 1)
PY
}

# Something that must not happen within a stretch of time: checks a
# condition all through SECONDS and fails the moment it is false:
# stays_true SECONDS DESCRIPTION COMMAND [ARG...].
stays_true() {
  local tenths what=$2
  tenths=$(awk -v s="$1" 'BEGIN { print int(s * 10) }')
  shift 2
  for _ in $(seq "$tenths"); do
    "$@" || fail "no longer true: $what"
    sleep 0.1
  done
  "$@" || fail "no longer true: $what"
}

# Where the terminal's cursor is: "1 COLUMN ROW" when shown, "0 ..." hidden.
cursor() { tmx display-message -p -t "$SESSION" '#{cursor_flag} #{cursor_x} #{cursor_y}'; }

# Whether the program has asked the terminal to report the mouse.
mouse_reported() { [ "$(tmx display-message -p -t "$SESSION" '#{mouse_sgr_flag}#{mouse_standard_flag}')" = 11 ]; }
mouse_released() { [ "$(tmx display-message -p -t "$SESSION" '#{mouse_sgr_flag}#{mouse_standard_flag}')" = 00 ]; }

# Mouse reports as the terminal sends them, in the SGR form, on cells
# counted from 0: a left click (press and release), the wheel.
click() { keys -l $'\e'"[<0;$(($1 + 1));$(($2 + 1))M"$'\e'"[<0;$(($1 + 1));$(($2 + 1))m"; }
wheel_down() { keys -l $'\e'"[<65;$(($1 + 1));$(($2 + 1))M"; }
wheel_up() { keys -l $'\e'"[<64;$(($1 + 1));$(($2 + 1))M"; }

# The pane's terminal settings, read from outside.
terminal_modes() { stty -F "$(tmx display-message -p -t "$SESSION" '#{pane_tty}')" -a; }
terminal_is_raw() { terminal_modes | grep -qw -- -icanon && terminal_modes | grep -qw -- -echo; }
terminal_is_cooked() { terminal_modes | grep -qw icanon && terminal_modes | grep -qw echo; }

# Job control: an interactive bash in the pane, and everdeck started from
# it with shell_command "./everdeck ..."; the program's pid is then $PID.
start_shell() {
  cat >"$WORK/everdeck" <<SCRIPT
#!/bin/sh
echo \$\$ > everdeck.pid
exec env TERM=${TEST_TERM:-xterm-256color} $(printf '%q' "$EVERDECK") "\$@"
SCRIPT
  chmod +x "$WORK/everdeck"
  tmx -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
    "cd $(printf '%q' "$WORK") && PS1='$ ' exec bash --norc --noprofile -i"
  tmx set-option -t "$SESSION" status off >/dev/null
  SHELL_PID=$(tmx display-message -p -t "$SESSION" '#{pane_pid}')
  wait_for '$'
}

shell_command() {
  rm -f "$WORK/everdeck.pid"
  keys -l "$1"
  keys Enter
}

# Waits for everdeck to start from shell_command and sets $PID.
wait_for_everdeck() {
  wait_until "everdeck has started" test -s "$WORK/everdeck.pid"
  PID=$(cat "$WORK/everdeck.pid")
}

# ps state letters: T stopped, + in the terminal's foreground group.
process_state() { ps -o stat= -p "$PID" 2>/dev/null || true; }
everdeck_stopped() { [[ $(process_state) == T* ]]; }
everdeck_in_front() { [[ $(process_state) == *+* && $(process_state) != T* ]]; }
everdeck_running_behind() { local state; state=$(process_state); [[ -n $state && $state != T* && $state != *+* ]]; }
everdeck_ended() { ! kill -0 "$PID" 2>/dev/null; }
shell_in_front() { [ "$(ps -o tpgid= -p "$SHELL_PID" | tr -d ' ')" = "$SHELL_PID" ]; }
