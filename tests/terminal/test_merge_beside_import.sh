#!/usr/bin/env bash
# An import into another card file of the directory while F4 merges a
# large input on the screen: both use utility files of the same names at
# the same time, and each card file ends as it does when its run is alone.
source "$(dirname "$0")/lib.sh"

rows() {
  python3 - "$1" "$2" <<'EOF'
import sys
count, name = int(sys.argv[1]), sys.argv[2]
print("Name,Street,City,Note", end="\r\n")
for i in range(count):
    print(f"{name} {i * 7919 % count:06d},{i} Long Street Name Avenue,Some City Of Places,note {i} of {name}", end="\r\n")
EOF
}
utility_files() { find "$1" -maxdepth 1 \( -name '*.$$$' -o -name '.everdeck-run.*' \) -printf '%f\n'; }

cd "$WORK"
rows 100000 Input >in.csv
rows 30000 Current >current.csv
rows 1500 Other >other.csv
rows 1500 More >more.csv
"$EVERDECK" import IN in.csv
"$EVERDECK" import CURRENT current.csv
"$EVERDECK" import OTHER other.csv
mkdir alone
cp IN.EDK CURRENT.EDK OTHER.EDK alone/

# F4 with IN.EDK, no re-ordering, in the session of DIRECTORY; the merge has
# begun when its copy file is there.
start_merge() {
  local directory=$1
  tmx -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
    "cd $(printf '%q' "$directory") && TERM=xterm-256color $(printf '%q' "$EVERDECK") current; sleep 30"
  tmx set-option -t "$SESSION" status off >/dev/null
  wait_for "File: C:\\CURRENT.EDK"
  keys F4
  wait_for "Input file:"
  keys -l in.edk
  keys Enter
  wait_for "re-order"
  keys n
}
merge_ended() { [ -e "$1/CURRENT.BAK" ] && [ -z "$(utility_files "$1")" ]; }
finish_merge() {
  wait_until "the merge has ended" merge_ended "$1"
  tmx kill-server
}

start_merge "$WORK/alone"
finish_merge "$WORK/alone"
(cd alone && "$EVERDECK" import OTHER ../more.csv)

start_merge "$WORK"
while [ ! -e '$SRTTMP$.$$$' ] && [ ! -e CURRENT.BAK ]; do :; done
[ -e '$SRTTMP$.$$$' ] || fail "the merge ended before the import began"
"$EVERDECK" import OTHER more.csv || fail "the import beside the merge: status $?"
finish_merge "$WORK"
cmp CURRENT.EDK alone/CURRENT.EDK || fail "the merged file is not what the merge alone gives"
cmp OTHER.EDK alone/OTHER.EDK || fail "the imported file is not what the import alone gives"
echo "ok"
