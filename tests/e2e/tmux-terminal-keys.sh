#!/bin/sh
# Runs the real terminal program inside tmux: the PC colours as the terminal shows them, and the
# keys as tmux sends them.
#   tmux-terminal-keys.sh VORTA
# - colours: PC blue and red are ANSI 4 and 1, bright foregrounds are the bright colours on a
#   256-colour terminal and bold on an 8-colour one, blink blinks, a terminal without colours
#   shows the highlight bar reversed;
# - F1, F4 and F10 and their stand-ins Alt+1, Alt+4 and Alt+0, with the sequences of several
#   terminal types described;
# - a lone ESC is taken after 25 ms, or after ESCDELAY milliseconds when that is set.
set -u
name=vorta-keys
. "$(dirname "$0")/lib/tmux-session.sh"

colours() { tmx capture-pane -e -p -t t; }
esc=$(printf '\033')

# The program under TERM=$1 with the extra environment $2, at its title screen.
start() {
  new_shell "$work" "$1" C.UTF-8 "$2"
  tmx send-keys -t t "\"$vorta\"; echo \"vorta ended: \$?\"" Enter
  wait_for 'Hit Any Key to Continue'
}

# The look of the first character of the text $1 on the screen: "fg F bg B" (terminal colour
# numbers, "-" for the default) and the words bold, blink, reverse where they apply (the text may
# change colour after its first character, as at a hot letter). tmux writes
# each attribute change once, so the state runs on from line to line.
look_of() {
  colours | awk -v text="$1" -v esc="$esc" '
    function reset() { fg = "-"; bg = "-"; bold = 0; blink = 0; rev = 0 }
    BEGIN { reset() }
    {
      line = $0
      while (length(line) > 0) {
        if (substr(line, 1, 2) == esc "[") {
          end = index(line, "m"); n = split(substr(line, 3, end - 3), p, ";")
          if (n == 0) reset()
          for (i = 1; i <= n; i++) {
            v = p[i] + 0
            if (v == 0) reset(); else if (v == 1) bold = 1; else if (v == 5) blink = 1
            else if (v == 7) rev = 1; else if (v == 39) fg = "-"; else if (v == 49) bg = "-"
            else if (v >= 30 && v <= 37) fg = v - 30; else if (v >= 40 && v <= 47) bg = v - 40
            else if (v >= 90 && v <= 97) fg = v - 82; else if (v >= 100 && v <= 107) bg = v - 92
            else if (v == 38) { fg = p[i + 2]; i += 2 } else if (v == 48) { bg = p[i + 2]; i += 2 }
          }
          line = substr(line, end + 1)
          continue
        }
        plain = line
        gsub(esc "\\[[0-9;]*m", "", plain)
        if (substr(plain, 1, length(text)) == text) {
          printf "fg %s bg %s%s%s%s\n", fg, bg, bold ? " bold" : "", blink ? " blink" : "", rev ? " reverse" : ""
          exit
        }
        line = substr(line, 2)
      }
    }'
}

# The text $1 must look like $2.
expect_look() {
  got=$(look_of "$1")
  [ "$got" = "$2" ] || fail "\"$1\" shows as \"$got\", not \"$2\""
}

# 1. A 256-colour terminal.
start xterm-256color ""
expect_look 'Hit Any Key' 'fg 7 bg 4 blink'
tmx send-keys -t t x
wait_for ' MAIN MENU '
# Banner: bright white (15) on blue (1).
expect_look 'ORVO ENGINEERING' 'fg 15 bg 4'
# Highlight bar blue (1) on light grey (7); hot letter red (4) on light grey.
expect_look 'Data Entry/Edit' 'fg 4 bg 7'
expect_look 'Print Data' 'fg 1 bg 7'
expect_look 'rint Data' 'fg 15 bg 4'

# Function keys and their Alt+digit stand-ins.
# The key $1 opens the window showing $2, and ESC closes it again.
opens_and_closes() {
  tmx send-keys -t t "$1"
  wait_for "$2"
  tmx send-keys -t t Escape
  wait_gone "$2" 50 "the $3 window of $1 did not close"
}
for key in F1 M-1; do opens_and_closes "$key" 'HELP SCREEN' help; done
for key in F4 M-4; do opens_and_closes "$key" 'was designed' information; done
tmx send-keys -t t M-0
wait_for "Enter 'X' to EXIT program"
tmx send-keys -t t x Enter
wait_for 'vorta ended: 0'

# 2. Eight colours: bright foregrounds are bold.
start xterm ""
tmx send-keys -t t x
wait_for ' MAIN MENU '
expect_look 'ORVO ENGINEERING' 'fg 7 bg 4 bold'
tmx send-keys -t t F10
wait_for "Enter 'X' to EXIT program"
tmx send-keys -t t x Enter
wait_for 'vorta ended: 0'

# 3. No colours: the highlight bar reversed.
start vt100 ""
tmx send-keys -t t x
wait_for ' MAIN MENU '
expect_look 'Data Entry/Edit' 'fg - bg - reverse'
expect_look 'ORVO ENGINEERING' 'fg - bg - bold'
tmx send-keys -t t F1
wait_for 'HELP SCREEN'
tmx send-keys -t t Escape F10
wait_for "Enter 'X' to EXIT program"
tmx send-keys -t t x Enter
wait_for 'vorta ended: 0'

# 4. The Linux console and rxvt descriptions: their key strings beside tmux's.
for term in linux rxvt-unicode; do
  infocmp "$term" >/dev/null 2>&1 || continue
  start "$term" ""
  tmx send-keys -t t x
  wait_for ' MAIN MENU '
  before=$(colours | grep -F 'Exit')
  tmx send-keys -t t End
  wait_line_changes 'Exit' "$before" "End did not move the highlight bar under TERM=$term"
  tmx send-keys -t t F4
  wait_for 'was designed'
  tmx send-keys -t t Escape F10
  wait_for "Enter 'X' to EXIT program"
  tmx send-keys -t t x Enter
  wait_for 'vorta ended: 0'
done

# 5. A lone ESC: the Data Entry/Edit menu is left for the main menu.
# Milliseconds from the ESC until the main menu is back.
esc_time() {
  tmx send-keys -t t Enter
  wait_for 'DATA ENTRY / EDIT MENU'
  t0=$(date +%s%N)
  tmx send-keys -t t Escape
  wait_gone 'DATA ENTRY / EDIT MENU' 500 "ESC did not leave the Data Entry/Edit menu" 0.01
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
start xterm-256color ""
tmx send-keys -t t x
wait_for ' MAIN MENU '
ms=$(esc_time)
[ "$ms" -lt 700 ] || fail "a lone ESC took $ms ms"
tmx send-keys -t t e
wait_for 'vorta ended: 0'

start xterm-256color "ESCDELAY=1500"
tmx send-keys -t t x
wait_for ' MAIN MENU '
ms=$(esc_time)
[ "$ms" -ge 1400 ] || fail "with ESCDELAY=1500 a lone ESC took only $ms ms"
tmx send-keys -t t e
wait_for 'vorta ended: 0'
echo "PASS"
exit 0
