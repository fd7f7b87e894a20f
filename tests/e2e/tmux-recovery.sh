#!/bin/sh
# A real terminal run with unsaved changes ended from outside, as a closed terminal window
# (SIGHUP) or a shutdown (SIGTERM) ends it: the model is kept in a recovery file under
# ~/.local/state/vorta, the terminal is the shell's again, the line naming the file is on the
# screen after the program, and the process still ends by the signal.
#   tmux-recovery.sh VORTA
set -u
name=vorta-recovery
. "$(dirname "$0")/lib/tmux-session.sh"

models=$(cd "$(dirname "$0")/models" && pwd)

for signal in HUP:129 TERM:143; do
  rm -rf "$work/home" "$work/pid" "$work/before" "$work/after"
  mkdir -p "$work/home"
  cp "$models/DATAEQ.DAT" "$work/home/"
  new_shell "$work/home" xterm-256color C.UTF-8 ""
  tmx send-keys -t t "stty -a > ../before; sh -c 'echo \$\$ > ../pid; exec \"$vorta\"'; echo \"vorta ended: \$?\"; stty -a > ../after" Enter
  wait_for 'Hit Any Key to Continue'
  tmx send-keys -t t x
  wait_for ' MAIN MENU '
  # Load a model and delete one of its items: a change no file holds.
  tmx send-keys -t t l
  wait_for 'File Name to be Loaded'
  tmx send-keys -t t dataeq.dat Enter
  wait_for ' MAIN MENU '
  tmx send-keys -t t d
  tmx send-keys -t t e
  wait_for 'PU1'
  tmx send-keys -t t p2 Home
  sleep 0.3
  kill -"${signal%:*}" "$(cat "$work/pid")" || fail "no process to signal"
  wait_for "vorta ended: ${signal#*:}"
  kept=$(find "$work/home/.local/state/vorta" -name 'recovered-*.DAT' 2>/dev/null)
  [ "$(printf '%s\n' "$kept" | grep -c .)" = 1 ] || fail "SIG${signal%:*}: expected one recovery file, found: $kept"
  tr -d '\r' < "$kept" | grep -q '"P2"' && fail "SIG${signal%:*}: the recovery file is not the changed model"
  tr -d '\r' < "$kept" | grep -q '"PU1"' || fail "SIG${signal%:*}: the recovery file does not hold the model"
  wait_for "vorta: the unsaved model was kept in $kept"
  wait_file "$work/after"
  cmp -s "$work/before" "$work/after" || fail "stty -a differs after SIG${signal%:*}"
  [ "$(pane '#{alternate_on}')" = 0 ] || fail "the alternate screen was not left"
done
echo "PASS"
exit 0
