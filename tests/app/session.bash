# Shared set-up of the tests that run the built program, sourced with the program's path:
#   . "$(dirname "$0")/session.bash" "$1"
# Each test runs in a fresh working and home directory, removed at its end; fail prints
# what the program wrote to out and err.
set -u
veldo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
fail() {
  echo "FAIL: $*"
  echo "--- transcript"; cat "$work/out" 2>/dev/null
  echo "--- errors"; cat "$work/err" 2>/dev/null
  exit 1
}
