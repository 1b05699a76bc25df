#!/bin/bash
# The built program starts in the menu: the start-up questions, then the EXIT category
# (Left from EDIT), its last line (Up from the first) and Enter, and Y in the EXIT window.
# $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

printf 'm\nYxx{Left}{Up}\nY' > keys
"$veldo" --script keys --screens > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
grep -qF "| EDIT  INPUT  OUTPUT  SHOW  GRAPHICS  BATCH  CALCULATE  BINARY FILE  EXIT " out ||
  fail "no category bar at start-up"
grep -qF "COMMAND: EXIT" out || fail "the menu does not show the command it stands for"
grep -qF "EXIT TO SYSTEM -- ARE YOU SURE?" out || fail "the menu's EXIT was not carried out"
[ "$(tail -n 1 out)" = "EXIT" ] || fail "the last line is not the stop text EXIT"
echo ok
