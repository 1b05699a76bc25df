#!/bin/bash
# veldo-curves: values, number format, usage errors. $1 is the veldo program; veldo-curves
# is built beside it.
set -u
curves="$(dirname "$1")/veldo-curves"
fail=0
check() {  # name, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"; echo " expected: $(printf '%q' "$2")"; echo " actual:   $(printf '%q' "$3")"; fail=1
  fi
}
tab=$'\t'

check "WELLF" "1${tab}0.219383934
0.01${tab}4.03792958
1e-06${tab}13.2382959" "$(printf '1\n0.01\n\n1e-6\n' | "$curves" WELLF)"
check "WL" "0.1${tab}0.227783948
2${tab}0.0444362089" "$(printf '0.1\n2\n' | "$curves" WL b=1.0 | head -1; printf '2\n' | "$curves" wl b=0.5)"
check "HNTUSH" "0.1${tab}0.694681525" "$(echo 0.1 | "$curves" HNTUSH beta=0.5)"
check "HNTUSH division 1" "0.01${tab}0" "$(echo 0.01 | "$curves" HNTUSH beta=0.1 division=1)"
check "PARTH obs" "0.01${tab}6.77557898" "$(echo 0.01 | "$curves" PARTH rb=0.1 a=0.05 pump=0,0.5 obs=0,0.5)"
check "PARTH piezo" "0.01${tab}0.452616751" "$(echo 0.01 | "$curves" PARTH rb=0.1 a=0.05 pump=0,0.5 piezo=0.75)"
out=$(printf '1\n1000\n' | "$curves" XNEU75 sigma=0.01 beta=0.1 obs=0.3,0.7 | cut -c1-10)
check "XNEU75" "1${tab}0.907555
1000${tab}3.212" "$out"

# --help: the usage on standard output, status 0
out=$("$curves" --help 2>/dev/null); rc=$?
check "--help rc" "0" "$rc"
case "$out" in "usage: veldo-curves NAME"*) ;; *) echo "FAIL --help output: $out"; fail=1 ;; esac

# bad argument lines are reported, the others still printed, status 1
out=$(printf '1\nabc\n2\n' | "$curves" WELLF 2>/dev/null); rc=$?
check "bad line rc" "1" "$rc"
check "bad line output" "2" "$(echo "$out" | wc -l | tr -d ' ')"

# usage errors: status 2 and the usage text
for args in "" "FOO" "WL" "WL c=1" "WL b=x" "HNTUSH beta=0.1 beta=0.2" "PARTH rb=0.1 a=0.1 pump=0.6,0.5" \
            "XNEU75 sigma=0.01 beta=0.1 obs=0,1 piezo=0.5" "WELLF u=1" "PARTH rb=0.1 a=0 piezo=2"; do
  msg=$("$curves" $args </dev/null 2>&1 >/dev/null); rc=$?
  check "usage rc [$args]" "2" "$rc"
  case "$msg" in *"usage: veldo-curves NAME"*) ;; *) echo "FAIL usage text [$args]: $msg"; fail=1 ;; esac
done
exit $fail
