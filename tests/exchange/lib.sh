# Shared steps of the command tests: the real binary run in a scratch
# directory. Each test sources this file with
#   $1 = the everdeck binary, $2 = the source directory.
# A test that starts something to stop at the end (a server) defines
# at_exit; the scratch directory goes after it.
set -euo pipefail

EVERDECK=$1
SOURCE_DIR=$2
DATA=$SOURCE_DIR/tests/exchange
WORK=$(mktemp -d)

at_exit() { :; }
leave() {
  at_exit
  rm -rf "$WORK"
}
trap leave EXIT
cd "$WORK"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs everdeck with standard input from $input (if set); sets status, out
# and err.
run() {
  status=0
  "$EVERDECK" "$@" <"${input:-/dev/null}" >out 2>err || status=$?
  out=$(cat out)
  err=$(cat err)
}
