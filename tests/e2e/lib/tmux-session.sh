# What the tmux tests of the real terminal program share; sourced by tests/e2e/tmux-*.sh after
# they set `name` (the servers' socket prefix). Expects the program's path as $1 of the script.
# Gives: $vorta, $work (a temporary directory removed at the end), tmx (tmux on the current
# private server), fail, screen, pane, wait_for. A script that starts a new server for each run
# raises $run first.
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
