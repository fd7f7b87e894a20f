#!/bin/sh
# Runs the real terminal program inside tmux and drives it with keys:
#   tmux-terminal.sh VORTA
# The title screen, any key, the main menu, Down (the highlight bar moves), Exit by its letter;
# then the program must have ended, the shell prompt must be back on the screen the shell had,
# and the terminal must be in the shell's mode again (alternate screen left, icanon and echo on).
# Also checks the message of a too small terminal and the redraw after a resize, and that
# Ctrl-C arrives as a key instead of ending the program.
set -u
name=vorta-test
. "$(dirname "$0")/lib/tmux-session.sh"

tmx new-session -d -x 80 -y 25 -s t -c "$work" "env PS1='vorta-test\$ ' LC_ALL=C.UTF-8 sh" ||
  fail "tmux did not start"
wait_for 'vorta-test$'
tmx send-keys -t t "\"$vorta\"; echo \"vorta ended: \$?\"" Enter

wait_for 'Piping Network Analysis'
wait_for 'Hit Any Key to Continue'
[ "$(pane '#{alternate_on}')" = 1 ] || fail "the program does not use the alternate screen"
tmx send-keys -t t x
wait_for ' MAIN MENU '
wait_for '1HELP'

# Too small a terminal shows a message instead; enlarged again, the screen comes back.
tmx resize-window -t t -x 70 -y 20
wait_for 'VORTA needs a terminal of at least 80 x 24'
tmx resize-window -t t -x 80 -y 25
wait_for ' MAIN MENU '
wait_for '1HELP'

before=$(tmx capture-pane -e -p -t t | grep -F 'Print Data')
tmx send-keys -t t Down
wait_line_changes 'Print Data' "$before"

# Ctrl-C is a key in raw mode: the program must still be running afterwards.
tmx send-keys -t t C-c
sleep 0.3
[ "$(pane '#{alternate_on}')" = 1 ] || fail "Ctrl-C ended the program"
screen | grep -qF ' MAIN MENU ' || fail "Ctrl-C disturbed the main menu"

tmx send-keys -t t e
wait_for 'vorta ended: 0'
[ "$(pane '#{alternate_on}')" = 0 ] || fail "the alternate screen was not left"
screen | grep -qF 'vorta-test$ "' || fail "the shell's screen (the command line typed) is not back"

tmx send-keys -t t "stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo -e -icanon -e -echo | tr '\\n' ' '; echo '<- modes'" Enter
wait_for '<- modes'
modes=$(screen | grep -F -- '<- modes' | grep -v stty)
case $modes in
  "icanon echo <- modes"*) ;;
  *) fail "terminal modes after the run: $modes" ;;
esac
echo "PASS"
exit 0
