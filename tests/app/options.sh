#!/bin/bash
# The options of the built program. $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

"$veldo" --help > out 2> err || fail "--help did not exit 0"
grep -q '^Usage: veldo ' out || fail "--help shows no usage line"
grep -q -- '--script FILE' out || fail "--help does not list --script"
[ -s err ] && fail "--help wrote to standard error"

"$veldo" --version > out 2> err || fail "--version did not exit 0"
grep -qE '^veldo [0-9]+\.[0-9]+' out || fail "--version shows no version"
grep -qE '^front ends: terminal, script(, window| \(no window)' out || fail "--version names no front ends"

for bad in --bogus -x --help=yes "--script"; do
  "$veldo" $bad > out 2> err < /dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "$bad: exit status $status, not 2"
  grep -q '^Usage: veldo ' err || fail "$bad: no usage line on standard error"
  [ -s out ] && fail "$bad: wrote to standard output"
done

"$veldo" --script "$work/no-such-file" > out 2> err < /dev/null
[ $? -eq 2 ] || fail "a missing script file is not an error"
[ -s err ] || fail "a missing script file is not reported"

printf 'm{Nope}' > keys
"$veldo" --script=keys > out 2> err
[ $? -eq 2 ] || fail "an unknown key name is not an error"
grep -qi 'nope' err || fail "the unknown key name is not named"

# --command starts in command mode: the first prompt after start-up is COMMAND?.
printf 'm\nYxx\nEXIT\nY' > keys
"$veldo" --command --script keys > out 2> err || fail "--command run failed"
grep -qF " COMMAND?" out || fail "no COMMAND? prompt with --command"

# A scripted run loads neither the window library nor the terminal picture library (they
# are loaded at run time by the front ends that draw with them); the dynamic loader names
# every library it opens, at start-up or later.
LD_DEBUG=files "$veldo" --command --script keys > out 2> loads || fail "--command run with LD_DEBUG failed"
grep -q 'libc\.so' loads || fail "the dynamic loader named no libraries"
! grep -qE 'libchafa|libglib|libSDL2' loads || fail "a scripted run loaded Chafa, GLib or SDL2"
echo ok
