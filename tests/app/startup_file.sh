#!/bin/bash
# veldo FILE: a data set file opened instead of the sample, a text file READ after start-up;
# -h as --help. $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

"$veldo" -h > out 2> err || fail "-h did not exit 0"
grep -q '^Usage: veldo \[FILE\]' out || fail "-h shows no usage line"

# A copy of the sample under another name: opened instead of KELDAR.VLD.
cp "$VELDO_BINARY_DIR/share/veldo/KELDAR.VLD" MINE.VLD
printf 'm\nxxEXIT\nY' > keys
"$veldo" --command --script keys mine.vld > out 2> err || fail "a run with a data set file failed"
grep -qF ' For your convenience, we will now OPEN file MINE.VLD ...' out || fail "MINE.VLD not named"
grep -qF 'FILE "MINE.VLD" CONTAINS THE FOLLOWING DATA SETS:' out || fail "MINE.VLD not opened"
[ -e KELDAR.VLD ] && fail "a KELDAR.VLD was left in the working directory"

# A text file: read after the sample was opened, as READ reads it.
printf 'time,drawdown\n1,0.10\n2,0.16\n4,0.23\n' > well7.csv
printf 'm\nxx{End}NxxEXIT\nY' > keys
"$veldo" --command --script keys well7.csv > out 2> err || fail "a run with a text file failed"
grep -qF 'FILE "KELDAR.VLD" CONTAINS THE FOLLOWING DATA SETS:' out || fail "the sample was not opened"
grep -qF ' DATA SET WELL7 READ FROM WELL7.CSV (3 POINTS)' out || fail "well7.csv not read"
grep -qF ' MODEL NOT GIVEN: TH35' out || fail "no line of what was assumed"

# Anything else is a usage error.
"$veldo" notes.doc > out 2> err < /dev/null
[ $? -eq 2 ] || fail "a FILE of another kind is not a usage error"
grep -qF 'notes.doc: not a data set file' err || fail "the FILE refused is not named"
"$veldo" a.csv b.csv > out 2> err < /dev/null
[ $? -eq 2 ] || fail "two FILEs are not a usage error"
exit 0
