#!/bin/bash
# cmake --install into a temporary prefix: the installed program, run from another directory,
# opens its installed sample and leaves nothing behind there. $1: the veldo program (its
# build tree is installed).
. "$(dirname "$0")/session.bash" "$1"

prefix=$work/prefix
cmake --install "$VELDO_BINARY_DIR" --prefix "$prefix" > install.log 2>&1 || { cat install.log; fail "cmake --install failed"; }
[ -x "$prefix/bin/veldo" ] || fail "no bin/veldo installed"
[ -s "$prefix/share/veldo/KELDAR.VLD" ] || fail "no share/veldo/KELDAR.VLD installed"
sample_sum=$(cksum < "$prefix/share/veldo/KELDAR.VLD")

mkdir "$work/elsewhere" && cd "$work/elsewhere" || fail "no other directory"
printf 'm\nxxEXIT\nY' > "$work/keys"
"$prefix/bin/veldo" --command --script "$work/keys" > "$work/out" 2> "$work/err" || fail "the installed program failed"
grep -qF 'FILE "KELDAR.VLD" CONTAINS THE FOLLOWING DATA SETS:' "$work/out" || fail "the sample was not opened"
grep -qE '^ +4 +OUDEKOR' "$work/out" || fail "the sample's data sets are not listed"
grep -qF 'IS EMPTY' "$work/out" && fail "the sample was found empty"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "left behind in the working directory: $(ls -A "$work/elsewhere")"
[ "$(cksum < "$prefix/share/veldo/KELDAR.VLD")" = "$sample_sum" ] || fail "the installed sample was changed"
[ -s "$XDG_DATA_HOME/veldo/KELDAR.VLD" ] || fail "no user copy of the sample in the data directory"
exit 0
