#!/bin/bash
# A scripted session of the built program: the start-up questions, an invalid word, EXIT.
# $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

# m: monochrome; Enter: no other data drive; Y: create KELDAR.VLD where it is asked
# (otherwise the first hold prompt takes it); x x: the hold prompts; Enter: an empty command
# line (only where no create question came); then E, EXI and the answer Y.
printf 'm\nYxx\nE\nEXI\nY' > keys
"$veldo" --command --script keys > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
[ "$(tail -n 1 out)" = "EXIT" ] || fail "the last line is not the stop text EXIT"
bell=$(printf '\a')
grep -qE "^ \"${bell}E {9}\" IS INVALID" out || fail "no invalid-word line for E"
grep -qF "EXIT TO SYSTEM -- ARE YOU SURE?" out || fail "no EXIT question"
[ "$(stat -c %s config/veldo/QUENWOLD.DFL)" -eq 25 ] || fail "no 25-byte defaults file"

# The same keys on standard input (not a terminal) give the same run; the defaults file is
# found now, so the first key keeps it instead of answering the colour question.
printf 'k\nYxx\nE\nEXI\nY' | "$veldo" --command > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status on standard input"
grep -qF " Defaults found on main hard disk in " out || fail "defaults not found again"
grep -qF " \"${bell}E         \" IS INVALID" out || fail "no invalid-word line on standard input"
[ "$(tail -n 1 out)" = "EXIT" ] || fail "no stop text on standard input"

# Ctrl-C at the command prompt asks, and yes ends the run.
printf 'k\nYxx\nSH{Ctrl-C}y' > keys
"$veldo" --command --script keys > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Ctrl-C"
grep -qF "EXIT TO SYSTEM - are you sure?" out || fail "no Ctrl-C question"
[ "$(tail -n 1 out)" = "CONTROL-C EXIT" ] || fail "no stop text CONTROL-C EXIT"

# A script that runs out while the program waits says so and fails.
printf 'k\nYxx\nE\n' > keys
"$veldo" --command --script keys > out 2> err
status=$?
[ "$status" -ne 0 ] || fail "a script that ran out ended with status 0"
[ -s err ] || fail "nothing said on standard error when the keys ran out"
echo ok
