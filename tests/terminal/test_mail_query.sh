#!/usr/bin/env bash
# The real neomutt completes addresses through "everdeck query ... --format
# mutt", set up as the README says, while an Everdeck session has the card
# file loaded (a query only reads, so the session's claim does not stop it).
source "$(dirname "$0")/lib.sh"
command -v neomutt >/dev/null || fail "neomutt is not installed (scripts/test.sh installs it)"

printf 'Name,E-mail,Notes\nAnna Weiss,anna@example.org,work a.weiss@work.example\nCarl Weissmann,,carl@weiss.example\n' \
  >"$WORK/contacts.csv"
(cd "$WORK" && "$EVERDECK" import contacts contacts.csv --type name && mv CONTACTS.EDK contacts-home.edk)
: >"$WORK/mbox"
cat >"$WORK/muttrc" <<MUTTRC
set query_command = "$(printf '%q' "$EVERDECK") query $WORK/contacts-home.edk %s --format mutt"
set folder = $WORK
set spoolfile = $WORK/mbox
set header_cache = ""
MUTTRC

start_everdeck contacts-home.edk
wait_for "File: C:\\CONTAC~1.EDK"
tmx new-window -t "$SESSION" -n mutt "TERM=xterm-256color neomutt -n -F $WORK/muttrc -f $WORK/mbox; sleep 30"
mutt() { tmx capture-pane -p -t "$SESSION:mutt"; }
for _ in $(seq 100); do mutt | grep -qF "q:Quit" && break; sleep 0.1; done
tmx send-keys -t "$SESSION:mutt" Q
for _ in $(seq 100); do mutt | grep -qF "Query:" && break; sleep 0.1; done
tmx send-keys -t "$SESSION:mutt" "a weiss" Enter  # two words: neomutt quotes them as one
for _ in $(seq 100); do mutt | grep -qF "Q:New Query" && break; sleep 0.1; done
rows=$(mutt | grep -E '^ +[0-9]+ ' | sed 's/  */ /g')
[ "$rows" = " 1 Anna Weiss <anna@example.org> | E-mail
 2 Anna Weiss <a.weiss@work.example> | Notes" ] || fail "neomutt's query menu: $(mutt)"
tmx kill-window -t "$SESSION:mutt"
keys q
wait_for_exit
echo "ok"
