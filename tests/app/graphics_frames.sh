#!/bin/bash
# Headless plot frames: VIEW in a scripted run with --frames writes the finished screen plot
# as a PNG of the VGA screen. $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

# m: monochrome; Enter: no other data drive; Y: create KELDAR.VLD; x x: the hold prompts;
# VIEW; 8 and 8: the VGA screen of 640 x 480; x: the key that ends the plot; EXIT, Y.
printf 'm\nYxx\nVIEW\n88xEXIT\nY' > keys
"$veldo" --command --script keys --frames "$work/frames" > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
frame=$work/frames/frame-0001.png
[ -s "$frame" ] || fail "no frame written"
[ -e "$work/frames/frame-0002.png" ] && fail "more than one frame for one plot"
# The PNG signature, then the width and height of the IHDR chunk (big-endian).
[ "$(head -c 8 "$frame" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
size=$(dd if="$frame" bs=1 skip=16 count=8 2>/dev/null | od -An -tu1 | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 2 128 0 0 1 224" ] || fail "frame is not 640 x 480 (bytes: $size)"

# A directory that cannot be made: the run still ends normally and says why. (A fresh
# start: no defaults file, no data set file.)
mkdir "$work/again" && cd "$work/again" || fail "no second directory"
export HOME=$work/again XDG_CONFIG_HOME=$work/again/config XDG_DATA_HOME=$work/again/data
touch "$work/blocked"
"$veldo" --command --script "$work/keys" --frames "$work/blocked/frames" > "$work/out" 2> "$work/err"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status with an unwritable frame directory"
grep -q -- "--frames" "$work/err" || fail "no message about the frames that could not be written"
exit 0
