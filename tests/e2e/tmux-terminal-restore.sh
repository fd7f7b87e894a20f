#!/bin/sh
# Runs the real terminal program inside tmux and checks that the terminal comes back exactly as
# the shell had it:
#   tmux-terminal-restore.sh VORTA
# - every private mode the program switches on in the terminal (alternate screen, meta mode, ...)
#   is switched off again, and the line settings (stty -a) are the shell's again;
# - with standard input and output redirected the program still runs on the terminal and writes
#   nothing to the redirected output;
# - on a terminal without an alternate screen (vt100) Exit leaves the cleared screen, not the menu;
# - in the C locale only ASCII reaches the terminal;
# - SIGTERM and SIGHUP sent from outside end the program with the terminal restored.
set -u
name=vorta-restore
. "$(dirname "$0")/lib/tmux-session.sh"

# A fresh shell in a new tmux server with TERM=$1 and the locale $2. The command it runs writes
# its process id to $work/pid and then becomes the program, so that signals can be sent to it.
start() {
  rm -f "$work/pid" "$work/before" "$work/after" "$work/bytes" "$work/out"
  new_shell "$work" "$1" "$2" ""
  tmx pipe-pane -t t -o "cat > '$work/bytes'"
  tmx send-keys -t t "stty -a > before; sh -c 'echo \$\$ > pid; exec \"$vorta\"' < /dev/null > out; echo \"vorta ended: \$?\"; stty -a > after" Enter
  wait_for 'Hit Any Key to Continue'
  tmx send-keys -t t x
  wait_for ' MAIN MENU '
}

# The program has ended with status $1; the line settings must be the shell's again.
check_ended() {
  wait_for "vorta ended: $1"
  wait_file "$work/after"
  cmp -s "$work/before" "$work/after" || fail "stty -a differs after the run: $(diff "$work/before" "$work/after")"
  [ "$(pane '#{alternate_on}')" = 0 ] || fail "the alternate screen was not left"
  [ "$(pane '#{cursor_flag}')" = 1 ] || fail "the cursor was left hidden"
  [ -s "$work/out" ] && fail "the program wrote to its redirected standard output"
  return 0
}

# Every private mode set (CSI ? n h) in the bytes sent to the terminal is reset (CSI ? n l) later;
# 7 (autowrap) and 25 (cursor shown) are on in the shell's terminal as well.
check_modes_reset() {
  tmx pipe-pane -t t
  modes=$(LC_ALL=C grep -ao "$(printf '\033')\[?[0-9;]*[hl]" "$work/bytes" | LC_ALL=C tr -d '\033[?' |
    awk '{ m = substr($0, 1, length($0) - 1); s[m] = substr($0, length($0)) }
         END { for (m in s) if (s[m] == "h" && m != "7" && m != "25") printf "%s ", m }')
  [ -z "$modes" ] || fail "terminal modes left switched on after the run: $modes"
}

# 1. xterm: Exit by its letter.
start xterm-256color C.UTF-8
tmx send-keys -t t e
check_ended 0
check_modes_reset

# 2. No alternate screen: the menu must not stay behind on the shell's screen.
start vt100 C
tmx send-keys -t t e
check_ended 0
screen | grep -qF 'MAIN MENU' && fail "the main menu was left on the screen of a vt100"
screen | grep -qF 'Data Entry/Edit' && fail "the main menu was left on the screen of a vt100"

# 3. The C locale: plain ASCII frames, no byte from 128 up.
start xterm C
screen | grep -qF '+-------------- MAIN MENU -------------+' || fail "no ASCII frame in the C locale"
tmx send-keys -t t e
check_ended 0
LC_ALL=C grep -q "$(printf '[\200-\377]')" "$work/bytes" && fail "bytes from 128 up sent in the C locale"

# 4. Signals from outside.
for signal in TERM:143 HUP:129; do
  start xterm-256color C.UTF-8
  kill -"${signal%:*}" "$(cat "$work/pid")" || fail "no process to signal"
  check_ended "${signal#*:}"
  check_modes_reset
done
echo "PASS"
exit 0
