#!/usr/bin/env bash
# The claim of a session is on the card file itself: a second Everdeck is
# refused the file under a hard link and through a second mount of its
# directory (a symbolic link where this machine allows no mounts), an
# import through that mount and an export onto the link as well, and the
# claim moves to each new version of the file that a save puts under its
# name.
source "$(dirname "$0")/lib.sh"

quit_session() {
  tmx send-keys -t "$1" q
  wait_until "session $1 ends" session_ended "$1"
}

copy_samples
ln "$WORK/PHONE.EDK" "$WORK/LINK.EDK"
printf 'Name\r\nZed Zimmer\r\n' >"$WORK/in.csv"

# Runs its arguments with $WORK mounted a second time at $WORK/mnt, in a
# mount namespace of its own.
cat >"$WORK/in-mount" <<SCRIPT
#!/bin/sh
mount --bind $(printf '%q' "$WORK") $(printf '%q' "$WORK/mnt") && exec "\$@"
SCRIPT
chmod +x "$WORK/in-mount"
mkdir "$WORK/mnt"
if unshare -rm "$WORK/in-mount" true 2>/dev/null; then
  through_mount=(unshare -rm "$WORK/in-mount")
else
  rmdir "$WORK/mnt"
  ln -s . "$WORK/mnt"
  through_mount=()
fi

start_named first phone
wait_in first "File: C:\\PHONE.EDK"

start_named link link
wait_in link "C:\\LINK.EDK is open in another Everdeck."

RUN_WITH="${through_mount[*]}" start_named mounted mnt/phone
wait_in mounted "C:\\PHONE.EDK is open in another Everdeck."

status=0
(cd "$WORK" && "${through_mount[@]}" "$EVERDECK" import mnt/phone in.csv 2>import.err) || status=$?
[ "$status" -eq 1 ] || fail "import through the mount: status $status"
grep -qF "C:\\PHONE.EDK is open in another Everdeck." "$WORK/import.err" || fail "import: $(cat "$WORK/import.err")"
grep -qa "Zed Zimmer" "$WORK/PHONE.EDK" && fail "the import reached the held file"
status=0
(cd "$WORK" && "$EVERDECK" export books --output LINK.EDK 2>export.err) || status=$?
[ "$status" -eq 1 ] || fail "export onto the link: status $status"
grep -qF "open in another Everdeck" "$WORK/export.err" || fail "export: $(cat "$WORK/export.err")"

# F2 saves an edited card: PHONE.EDK is a new file now, held all the same.
tmx send-keys -t first e X F2
wait_until "the save makes a backup" test -e "$WORK/PHONE.BAK"
tmx send-keys -t first Escape
wait_in first "Q=quit"
ln "$WORK/PHONE.EDK" "$WORK/SAVED.EDK"
start_named saved saved
wait_in saved "C:\\SAVED.EDK is open in another Everdeck."

quit_session first
tmx send-keys -t saved x
wait_in saved "Enter file name:"
tmx send-keys -t saved -l saved
tmx send-keys -t saved Enter
wait_in saved "File: C:\\SAVED.EDK"
echo "ok"
