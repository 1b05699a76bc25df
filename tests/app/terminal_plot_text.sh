#!/bin/bash
# The plot in an 80 x 25 terminal without a graphics protocol (tmux: braille symbols): the
# axis numbers, the axis titles and the plot's title are characters, read back with
# tmux capture-pane. $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"
command -v tmux > /dev/null || fail "tmux is not installed (scripts/setup installs it)"

sock=$work/tmux.sock
t() { tmux -S "$sock" "$@"; }
trap 't kill-server 2> /dev/null; rm -rf "$work"' EXIT
screen() { t capture-pane -p > "$work/out" 2> /dev/null; }
# Waits (up to 20 s) until the screen shows the text given.
wait_for() {
  for _ in $(seq 200); do
    screen
    grep -qF -- "$1" "$work/out" && return 0
    sleep 0.1
  done
  fail "the screen never showed \"$1\""
}

t new-session -d -x 80 -y 25 \
  "cd '$work' && HOME='$work' XDG_CONFIG_HOME='$work/config' XDG_DATA_HOME='$work/data' TERM=xterm-256color '$veldo' --command 2> '$work/err'"
# The first start: the screen question, the data drive, the sample data set made.
for _ in 1 2 3 4 5 6; do
  screen
  grep -qF "COMMAND?" "$work/out" && break
  sleep 1
  t send-keys Enter
done
wait_for "COMMAND?"
t send-keys "GET OUDEKOR" && sleep 0.3 && t send-keys Enter
wait_for "PRESS ANY KEY TO CONTINUE"
t send-keys x
sleep 0.5
t send-keys "VIEW" && sleep 0.3 && t send-keys Enter
wait_for "YOUR CHOICE"
t send-keys Enter # the VGA screen
wait_for "Time (min)"
sleep 0.5
screen
# The time axis: its numbers on one row, in order.
grep -qE '^ +0\.01 +0\.1 +1 +10 +100 +1000 *$' "$work/out" || fail "no time axis numbers as text"
# The drawdown axis: its numbers at the start of rows, before the braille of the axis.
for n in 0.01 0.1 1 10; do
  grep -qE " $n[^ 0-9.]" "$work/out" || fail "no drawdown axis number $n as text"
done
grep -qF "OUDEKOR" "$work/out" || fail "no plot title"
# The drawdown axis title, top to bottom in one column.
[ "$(cut -c3 "$work/out" | tr -d ' \n')" = "Drawdown(m)" ] || fail "the axis title is not one column"
t send-keys x
exit 0
