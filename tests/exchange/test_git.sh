#!/usr/bin/env bash
# Card files in git, set up as the README says: git diff and git log -p
# through export --format text, and real git merge runs through
# merge-file: changes from both sides merged, a card changed on both sides
# a conflict with both versions kept, different outlines a conflict that
# leaves the file alone. The names git hands over (.merge_file_XXXXXX, a
# temporary directory) are no DOS names.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

cards() { # NAME TYPE LINES...: a card file of the CSV lines
  local name=$1 type=$2
  shift 2
  printf '%s\n' "$@" >"$WORK/in.csv"
  rm -f "$name"
  "$EVERDECK" import new "$WORK/in.csv" --type "$type"
  mv NEW.EDK "$name"
}
text() { "$EVERDECK" export "$1" --format text; }

git init -q -b main repo
cd repo
git config user.name Test
git config user.email test@example.org
git config diff.everdeck.textconv "$EVERDECK export --format text"
git config merge.everdeck.name "Everdeck card files"
git config merge.everdeck.driver "$EVERDECK merge-file %A %O %B"
echo '*.[Ee][Dd][Kk] diff=everdeck merge=everdeck' >.gitattributes

cards contacts-home.edk name Name,Phone,Address "Anna Weiss,1,1 Elm St" "Bob Brown,2," "Carl Cole,3,"
cp contacts-home.edk PHONE.EDK
git add . && git commit -qm base

# The diff reads as text, LF only.
cards contacts-home.edk name Name,Phone,Address "Anna Weiss,1,1 Elm St" "Bob Brown,22," "Carl Cole,3,"
diff=$(git diff -- contacts-home.edk)
[[ "$diff" == *$'\n-Phone: 2\n+Phone: 22\n'* ]] || fail "the diff: $diff"
[[ "$diff" != *$'\r'* ]] || fail "a CR in the diff"
git commit -qam "Bob's phone"
[[ "$(git log -p -1 -- contacts-home.edk)" == *$'+Phone: 22'* ]] || fail "git log -p"
[ "$(git show HEAD~1:contacts-home.edk | cmp - <(git show HEAD~1:PHONE.EDK) && echo same)" = same ] || fail "show"

# Both sides change other cards (one deletes Bob, who is unchanged on the
# other): merged, no conflict.
git checkout -qb side
cards contacts-home.edk name Name,Phone,Address "Anna Weiss,1,1 Elm St" "Bob Brown,22," "Carl Cole,33," "Dora Dean,4,"
git commit -qam side
git checkout -q main
cards contacts-home.edk name Name,Phone,Address "Anna Weiss,11,1 Elm St" "Carl Cole,3,"
git commit -qam main
git merge -q side -m merged || fail "a clean merge failed"
[ "$(text contacts-home.edk)" = "Name: Carl Cole
Phone: 33

Name: Dora Dean
Phone: 4

Name: Anna Weiss
Phone: 11
Address: 1 Elm St" ] || fail "the merge: $(text contacts-home.edk)"
[ -z "$(git status --porcelain)" ] || fail "the merge left files: $(git status --porcelain)"

# A card changed differently on both sides: a conflict, both versions kept
# in the file's order.
git checkout -qb side2
cards contacts-home.edk name Name,Phone,Address "Bob Brown,222," "Carl Cole,33," "Dora Dean,4," "Anna Weiss,11,1 Elm St"
git commit -qam side2
git checkout -q main
cards contacts-home.edk name Name,Phone,Address "Bob Brown,2222," "Carl Cole,33," "Dora Dean,4," "Anna Weiss,11,1 Elm St"
git commit -qam main2
status=0
git merge side2 -m merged2 >"$WORK/merge.out" 2>&1 || status=$?
[ "$status" != 0 ] && grep -q "CONFLICT (content): Merge conflict in contacts-home.edk" "$WORK/merge.out" || fail "no conflict: $(cat "$WORK/merge.out")"
grep -q "1 card was changed on both sides; both versions are kept: Bob Brown" "$WORK/merge.out" || fail "$(cat "$WORK/merge.out")"
[ "$(text contacts-home.edk | head -n 5)" = "Name: Bob Brown
Phone: 2222

Name: Bob Brown
Phone: 222" ] || fail "the conflict's versions: $(text contacts-home.edk)"
[ "$(git status --porcelain)" = "UU contacts-home.edk" ] || fail "status: $(git status --porcelain)"
git merge --abort

# Another outline on one side: a conflict, the file as it was.
git checkout -qb side3
cards contacts-home.edk subject Title "A book"
git commit -qam side3
git checkout -q main
cards contacts-home.edk name Name,Phone,Address "Bob Brown,2222," "Dora Dean,4," "Anna Weiss,111,1 Elm St"
git commit -qam main3
cp contacts-home.edk before.edk
status=0
git merge side3 -m merged3 >"$WORK/merge.out" 2>&1 || status=$?
[ "$status" != 0 ] && grep -q "the card files have different outlines" "$WORK/merge.out" || fail "outlines: $(cat "$WORK/merge.out")"
cmp contacts-home.edk before.edk || fail "a file of another outline was changed"
git merge --abort
rm before.edk

# The driver leaves nothing in the work tree but the merged file.
[ -z "$(git status --porcelain --ignored)" ] || fail "left behind: $(git status --porcelain --ignored)"
echo "git: all checks passed"
