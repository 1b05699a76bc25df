#!/bin/bash
# INTERPRET and MASK in a scripted run with --frames: one frame for each screen, the
# results on the transcript, and a script that runs out inside the masking ends the run
# (status 3) instead of leaving the crosshair blinking for ever. $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

# c: colour; Enter: no other data drive; x x: the hold prompts; 8 8: the VGA screen.
# INTERPRET: F (the curve), I (one inversion step) and a key to remove the previous curve,
# Q and a key. MASK: Right, Right, M
# (point 3), Q and a key. Then SHOW DATA lists all points, EXIT and Y.
printf 'c\nxxINTERPRET\n88FIxQxMASK\n{Right}{Right}MQxSHOW DATA\n          EXIT\nY' > keys
timeout 60 "$veldo" --command --script keys --frames "$work/frames" > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
[ -s "$work/frames/frame-0001.png" ] || fail "no frame of the interpretation screen"
[ -s "$work/frames/frame-0002.png" ] || fail "no frame of the masking screen"
[ -e "$work/frames/frame-0003.png" ] && fail "more frames than screens"
grep -q "% ERROR:" out || fail "no error line on the interpretation screen"
grep -q "PRESS ANY KEY TO EXIT INTERACTVE GRAPHICS" out || fail "no exit prompt"
grep -q "POINT:  3 .*MASKED: YES" out || fail "point 3 not shown masked"
grep -q "^ *3 *7.71 " out || fail "the masked point is not in the data list"

# The script ends while the crosshair blinks: the run ends as at any other wait.
printf 'c\nxxMASK\n{Right}' > short
timeout 60 "$veldo" --command --script short > out 2> err
status=$?
[ "$status" -eq 3 ] || fail "exit status $status at the end of the keys in the masking, not 3"
grep -q "ran out of keys" err || fail "no notice that the keys ran out"
exit 0
