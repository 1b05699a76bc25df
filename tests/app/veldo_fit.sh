#!/bin/bash
# veldo-fit: JSON and CSV output, standard input, exit statuses. $1 is the veldo program;
# veldo-fit is built beside it.
set -u
fit="$(dirname "$1")/veldo-fit"
fail=0
check() {  # name, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"; echo " expected: $(printf '%q' "$2")"; echo " actual:   $(printf '%q' "$3")"; fail=1
  fi
}
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
export HOME="$dir"
cp "$VELDO_BINARY_DIR/share/veldo/KELDAR.VLD" "$dir/"
cat > "$dir/well1.csv" <<'CSV'
test: FCON
model: TH35
parameters: 2
param: 1e-4 1e-2
units: sec m cu-m sec m m cu-m m sec
rate: 0.01
radius: 10
Time,Drawdown
1,0.05
10,0.2
100,0.45
1000,0.72
10000,1.0
CSV
printf '1,0.05\n10,oops\n' > "$dir/broken.csv"

out=$("$fit" "$dir/well1.csv"); rc=$?
check "one table rc" 0 "$rc"
check "named after the file" '{"source":' "$(echo "$out" | cut -c1-10)"
echo "$out" | grep -q '"name":"WELL1","model":"TH35"' || { echo "FAIL name/model: $out"; fail=1; }

out=$("$fit" --csv "$dir/well1.csv" "$dir/broken.csv" "$dir/KELDAR.VLD" --name OUDEKOR); rc=$?
check "some failed rc" 1 "$rc"
check "csv rows" 4 "$(echo "$out" | wc -l | tr -d ' ')"
check "csv heading" "source,name,model,p1,p2,p3,p4,fit_error,fit_error_percent,iterations,converged,error" \
  "$(echo "$out" | head -1)"
echo "$out" | grep -q 'broken.csv,.*,"LINE 2: ""OOPS"" IS NOT A NUMBER' || { echo "FAIL broken row: $out"; fail=1; }

out=$("$fit" --iterations 3 < "$dir/well1.csv"); rc=$?
check "stdin rc" 0 "$rc"
echo "$out" | grep -q '"source":"-","name":"STDIN"' || { echo "FAIL stdin: $out"; fail=1; }

"$fit" --jobs 0 "$dir/well1.csv" >/dev/null 2>&1; check "bad jobs" 2 "$?"
"$fit" --frobnicate >/dev/null 2>&1; check "unknown option" 2 "$?"
"$fit" --iterations >/dev/null 2>&1; check "missing value" 2 "$?"

# --store writes the results into the file; a second run starts from them
"$fit" --store --name OUDEKOR "$dir/KELDAR.VLD" > "$dir/first.json"; check "store rc" 0 "$?"
cmp -s "$dir/KELDAR.VLD" "$VELDO_BINARY_DIR/share/veldo/KELDAR.VLD" && { echo "FAIL store left the file as it was"; fail=1; }
exit $fail
