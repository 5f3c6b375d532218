#!/usr/bin/env bash
# everdeck sync with the real parts of a Linux address book: two machines
# (two card files, two vdirs) and a phone's vdir kept in step through one
# Radicale server on 127.0.0.1 by vdirsyncer, and khard reading a vdir.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

server=
at_exit() { [ -z "$server" ] || kill "$server" 2>/dev/null || true; }

for tool in radicale vdirsyncer khard; do command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh --tests installs it)"; done
cards() { /usr/bin/python3 "$DATA/cards.py" "$@"; }

# ---- The server: no authentication, a storage of its own ----
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >radicale.conf <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = none
[storage]
filesystem_folder = $WORK/storage
[logging]
level = warning
CONF
radicale -C radicale.conf >radicale.log 2>&1 &
server=$!
for _ in $(seq 100); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done

# A machine: its vdir DIR/vdir/cards, vdirsyncer's configuration, khard's.
for machine in a b phone; do
  mkdir -p "$machine/vdir"
  cat >"$machine/vdirsyncer.conf" <<CONF
[general]
status_path = "$WORK/$machine/status/"
[pair contacts]
a = "local"
b = "server"
collections = ["from a", "from b"]
[storage local]
type = "filesystem"
path = "$WORK/$machine/vdir/"
fileext = ".vcf"
[storage server]
type = "carddav"
url = "http://127.0.0.1:$port/"
username = "user"
password = "any"
CONF
  cat >"$machine/khard.conf" <<CONF
[addressbooks]
[[cards]]
path = $WORK/$machine/vdir/cards/
[general]
default_action = list
editor = /bin/true
merge_editor = /bin/true
CONF
done
vdir() { (cd "$1" && vdirsyncer -c vdirsyncer.conf sync >/dev/null 2>&1) || fail "vdirsyncer sync on $1"; }
sync() { # machine [expected status]: sets summary
  local status=0
  summary=$(cd "$1" && "$EVERDECK" sync phone vdir/cards 2>"$WORK/sync.err") || status=$?
  [ "$status" = "${2:-0}" ] || fail "sync on $1: status $status, $(cat "$WORK/sync.err") $summary"
}
# Both machines' card files hold the same cards.
same_cards() {
  cmp <(cd a && "$EVERDECK" export phone) <(cd b && "$EVERDECK" export phone) || fail "the machines differ: $*"
}

# ---- Machine a's cards reach b ----
(cd a && "$EVERDECK" import phone "$DATA/names.csv" --type name)
cards copy-header a/PHONE.EDK b/PHONE.EDK
mkdir -p a/vdir/cards
sync a
[ "$summary" = "C:\\PHONE.EDK to vdir/cards: 5 added, 0 changed, 0 deleted; vdir/cards to C:\\PHONE.EDK: 0 added, 0 changed, 0 deleted; 0 conflicts" ] ||
  fail "first sync: $summary"
(cd a && vdirsyncer -c vdirsyncer.conf discover < <(yes) >/dev/null 2>&1) || fail "vdirsyncer discover"
vdir a
for machine in b phone; do (cd $machine && vdirsyncer -c vdirsyncer.conf discover < <(yes) >/dev/null 2>&1); vdir $machine; done
sync b
[[ "$summary" == *"vdir/cards to C:\\PHONE.EDK: 5 added, 0 changed, 0 deleted; 0 conflicts" ]] || fail "b: $summary"
same_cards "after the first sync"

# khard lists every card of the vdir; none lacks a UID.
listed=$(khard -c a/khard.conf list --parsable 2>khard.err | wc -l)
[ "$listed" = 5 ] || fail "khard lists $listed cards: $(cat khard.err)"
! grep -qi uid khard.err || fail "khard: $(cat khard.err)"

# ---- Added, changed and deleted on one machine, then the other ----
round() { # from to
  sync "$1"; vdir "$1"; vdir "$2"; sync "$2"
  same_cards "from $1 to $2"
}
printf 'Name,Work phone,Notes\r\nDr. Amelia Hartwell,0117 000 0000,Moved office\r\nZoe Young,020 7946 0000,New\r\n' >edit-a.csv
(cd a && "$EVERDECK" import phone ../edit-a.csv)
cards delete a/PHONE.EDK "Benjamin O'Rourke"
round a b
[[ "$summary" == *"vdir/cards to C:\\PHONE.EDK: 1 added, 1 changed, 1 deleted; 0 conflicts" ]] || fail "b took: $summary"
printf 'Name,Mobile\r\n"Chen, Wei",07700 900999\r\nYannick Xu,07700 900111\r\n' >edit-b.csv
(cd b && "$EVERDECK" import phone ../edit-b.csv)
cards delete b/PHONE.EDK "Zoe Young"
round b a
[[ "$summary" == *"vdir/cards to C:\\PHONE.EDK: 1 added, 1 changed, 1 deleted; 0 conflicts" ]] || fail "a took: $summary"

# ---- Nothing changed: no file changes, not even its time ----
state() { find a -path a/status -prune -o -type f -printf '%P %s %T@\n' | sort; find a -path a/status -prune -o -type f -exec md5sum {} + | sort; }
before=$(state)
sync a
[ "$(state)" = "$before" ] || fail "a sync with nothing to do changed files: $(diff <(echo "$before") <(state))"

# ---- A conflict keeps both ----
printf 'Name,Notes\r\nYannick Xu,From a\r\n' >conflict-a.csv
printf 'Name,Notes\r\nYannick Xu,From b\r\n' >conflict-b.csv
(cd a && "$EVERDECK" import phone ../conflict-a.csv)
(cd b && "$EVERDECK" import phone ../conflict-b.csv)
sync a; vdir a; vdir b
sync b 1
grep -q '^conflict: "Yannick Xu" changed on both sides; the version of vdir/cards is the card "Yannick Xu, 2"$' <<<"$summary" ||
  fail "the conflict is not named: $summary"
(cd b && "$EVERDECK" export phone) | grep -q '^Yannick Xu,.*From b' || fail "b lost its version"
(cd b && "$EVERDECK" export phone) | grep -q '^"Yannick Xu, 2",.*From a' || fail "b lost a's version"
vdir b; vdir a; sync a
same_cards "after the conflict"

# ---- A photo set on the phone survives an edit in Everdeck ----
vdir phone
photo=/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8Q
hartwell=$(grep -l 'Amelia' phone/vdir/cards/*.vcf)
cards photo "$hartwell" "$photo"
vdir phone; vdir a; sync a
printf 'Name,Work phone\r\nDr. Amelia Hartwell,0117 111 1111\r\n' >edit-photo.csv
(cd a && "$EVERDECK" import phone ../edit-photo.csv)
sync a; vdir a; vdir phone
cards has-photo "$(grep -l 'Amelia' phone/vdir/cards/*.vcf)" "$photo" "0117 111 1111"
echo "sync with Radicale, vdirsyncer and khard: all checks passed"
