#!/bin/bash
# A new user types a whole test from nothing on the forms and the worksheet (units kept,
# type kept, the description, 20 observations, the Theis model), fits it, prints the
# report, SAVEs the data set, GETs it back and prints the report again.
# The 20 drawdowns are worked out here from the Theis solution (Q 500 gal/min, r 50 ft,
# T 1000 sqft/day, S 1e-4, with the program's unit factors) by its series; the report must
# show the typed values, a fit close to those T and S, a synthetic curve that is that Theis
# solution at the fitted values, and the same report after SAVE and GET.
# $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

# Theis drawdown (feet) at t minutes for T (sqft/day) and S.
theis='function drawdown(t, T, S,   Q, Tm, r, u, w, f, n) {
  Q = 500 * 0.0037756 / 60; Tm = T * 0.0929 / 86400; r = 50 * 0.3048
  u = r * r * S / (4 * Tm * t * 60); w = -0.5772156649 - log(u); f = 1
  for (n = 1; n < 80; n++) { f = f * u / n; w += ((n % 2) ? 1 : -1) * f / n }
  return Q / (4 * 3.14159265358979 * Tm) * w / 0.3048
}'
awk "$theis"' BEGIN { for (i = 1; i <= 20; i++) { t = 10 ^ (3 * (i - 1) / 19); printf "%.5g %.5g\n", t, drawdown(t, 1000, 1e-4) } }' > points

{
  # m: monochrome; Enter for the drive; a key for each of the two hold prompts.
  printf 'm\n\n\n'
  printf 'OPEN MYTESTS\nY'
  # Units form and test type form kept with End; the description form: the name, the rate
  # (6R), the thickness (8R), the distance (10R), the two screens over the whole aquifer.
  printf 'EDIT DATA\n{End}{End}'
  printf 'NEWTEST\n\n\n\n\n\n500\n\n\n\n100\n\n\n50\n\n0\n100\n0\n100{End}'
  # The worksheet cleared (Alt-W, yes), then the 20 rows typed across the two columns.
  printf '{Alt-W}y'
  awk 'NR < 20 { printf "%s\n%s\n", $1, $2 } NR == 20 { printf "%s\n%s{End}", $1, $2 }' points
  # Theis from the model menu, starting S and T in the model form.
  printf 'EDIT MODEL\n12e-4\n500{End}'
  printf 'INVERT 20\n '
  printf 'PRINTER IS R1.TXT\nPRINTER\nSAVE\nGET NEWTEST\n '
  printf 'PRINTER IS R2.TXT\nPRINTER\nEXIT\nY'
} > keys
"$veldo" --command --script keys > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
[ -s R1.TXT ] || fail "no report R1.TXT"
cmp -s R1.TXT R2.TXT || fail "the report after SAVE and GET differs: $(diff R1.TXT R2.TXT | head -5)"

for line in "DATA SET: NEWTEST" "FLOW RATE:   500.00 gal/min" "THICKNESS:   100.00 feet" \
  "RADIUS FROM PUMPED WELL:    50.00 feet" "SCREENED FROM     0.00 TO   100.00 feet" \
  "Theis, 1935: Confined Aquifer"; do
  grep -qF "$line" R1.TXT || fail "the report has no \"$line\""
done

T=$(grep -o 'TRANSM: *[0-9.]*' R1.TXT | awk '{ print $2 }')
S=$(grep -o 'STORAGE COEF: *[0-9.E+-]*' R1.TXT | awk '{ print $3 }')
awk -v T="$T" -v S="$S" 'BEGIN { exit !(T / 1000 > 0.98 && T / 1000 < 1.02 && S / 1e-4 > 0.9 && S / 1e-4 < 1.1) }' ||
  fail "fitted T $T, S $S: not close to T 1000, S 1e-4"

# The data table: 20 rows, each with the typed time and drawdown (as the table prints them,
# cut to its columns) and a synthetic drawdown that is Theis at the fitted T and S.
awk "$theis"' NR == FNR { t[FNR] = $1; s[FNR] = $2; next }
  $1 ~ /^[0-9]+$/ && NF == 5 {
    n++; i = $1 + 0
    if (i != n || i > 20) { print "row " $1 " out of order"; bad = 1; next }
    if (((t[i] - $2) / t[i]) ^ 2 > 0.01 ^ 2) { print "time " $2 " for " t[i]; bad = 1 }
    if (((s[i] - $3) / s[i]) ^ 2 > 0.01 ^ 2) { print "drawdown " $3 " for " s[i]; bad = 1 }
    c = drawdown(t[i], T, S)
    if ((($4 - c) / c) ^ 2 > 0.005 ^ 2) { print "synthetic " $4 " for Theis " c; bad = 1 }
  }
  END { if (n != 20) { print n " rows"; bad = 1 }; exit bad }' T="$T" S="$S" points R1.TXT > table ||
  fail "data table: $(cat table)"
exit 0
