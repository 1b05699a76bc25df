#!/bin/bash
# A metric logger CSV read over a feet-and-gallons data set and fitted: the T and S come
# back within 2 % of the values the file was made from (T 500 m2/d, S 2e-4; see its header).
# $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

cp "$VELDO_SOURCE_DIR/tests/data/csv/theis-logger.csv" LOGGER.CSV
# m: monochrome; Enter, Y, x x: the start-up questions; GET PIXLEY (feet, gal/min, HT60) and
# the key after its report; READ, End for the description form where there is one; INVERT,
# a key for each of the two screen-check windows (no thickness given) and one for the report;
# WRITE the result; EXIT.
printf 'm\nYxx\nGET PIXLEY\nxREAD LOGGER.CSV\n{End}xxINVERT\nxxxWRITE FIT.TXT\nEXIT\nY' > keys
"$veldo" --command --script keys > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
grep -qF " 2000 ROWS READ, 60 KEPT (LOG-SPACED)" out || fail "no line about the rows kept"
grep -qF " STARTING S 0.000206 AND T 497 FROM THE STRAIGHT LINE OF THE LATE DRAWDOWNS" out ||
  fail "no line about the starting values"
[ -s FIT.TXT ] || fail "no FIT.TXT written"
grep -qx 'units: min m cu-m day m m cu-m m day' FIT.TXT || fail "the units are not the file's"
grep -qx 'model: TH35' FIT.TXT || fail "the model is not the new data set's TH35"
read -r _ s t _ < <(grep '^param:' FIT.TXT)
awk -v s="$s" -v t="$t" 'BEGIN { exit !(s / 2e-4 > 0.98 && s / 2e-4 < 1.02 && t / 500 > 0.98 && t / 500 < 1.02) }' ||
  fail "fitted S $s, T $t: not within 2 % of S 2e-4, T 500"
exit 0
