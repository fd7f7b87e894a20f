# What the tmux tests of the real terminal program share; sourced by tests/e2e/tmux-*.sh after
# they set `name` (the servers' socket prefix). Expects the program's path as $1 of the script.
# Gives: $vorta, $work (a temporary directory removed at the end), tmx (tmux on the current
# private server), fail, screen, pane, new_shell and the waits wait_for, wait_gone,
# wait_line_changes and wait_file. A script that starts a new server for each run calls new_shell
# (or raises $run itself).
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: test skipped"
  exit 0
fi
case $1 in /*) vorta=$1 ;; *) vorta=$(pwd)/$1 ;; esac

work=$(mktemp -d)
# The servers' sockets go into the work directory, which is removed at the end.
TMUX_TMPDIR=$work
export TMUX_TMPDIR
# A private server (-L), no user configuration (-f), UTF-8 whatever the caller's locale (-u).
# Each run gets a server of its own: a new server on the socket of one just killed can fail.
run=0
tmx() { tmux -L "$name-$$-$run" -f /dev/null -u "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $1"
  echo "--- screen:"
  tmx capture-pane -p -t t 2>/dev/null
  exit 1
}

screen() { tmx capture-pane -J -p -t t; }
pane() { tmx display-message -p -t t "$1"; }

# Waits (up to about $2 tenths of a second, default 100) until the screen shows the text $1.
wait_for() {
  i=0
  while [ $i -lt "${2:-100}" ]; do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "\"$1\" did not appear"
}

# Waits while the screen shows the text $1: up to $2 tries (default 50) of $4 seconds each
# (default 0.1); then fails with $3.
wait_gone() {
  i=0
  while screen | grep -qF -- "$1"; do
    [ $i -lt "${2:-50}" ] || fail "${3:-\"$1\" did not go}"
    sleep "${4:-0.1}"
    i=$((i + 1))
  done
}

# Waits (up to about 10 s) until the screen line holding $1, colours included, differs from $2
# (the line as captured before); then fails with $3.
wait_line_changes() {
  i=0
  while [ "$(tmx capture-pane -e -p -t t | grep -F -- "$1")" = "$2" ]; do
    [ $i -lt 100 ] || fail "${3:-the line with \"$1\" did not change}"
    sleep 0.1
    i=$((i + 1))
  done
}

# Waits (up to about 5 s) until the file $1 is not empty.
wait_file() {
  i=0
  while [ ! -s "$1" ] && [ $i -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
  done
}

# A fresh shell on a new private server, 80 x 25, in the directory $1 (also its HOME), with
# TERM=$2, LC_ALL=$3 and the extra environment $4; returns once its prompt is shown.
new_shell() {
  tmx kill-server >/dev/null 2>&1
  run=$((run + 1))
  tmx new-session -d -x 80 -y 25 -s t -c "$1" \
    "env -i PATH=\"$PATH\" HOME=\"$1\" TERM=$2 LC_ALL=$3 $4 PS1='vorta-test\$ ' sh" ||
    fail "tmux did not start"
  wait_for 'vorta-test$'
}
