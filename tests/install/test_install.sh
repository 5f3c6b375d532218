#!/usr/bin/env bash
# cmake --install into a temporary prefix: every file lands where it
# belongs, the installed program runs from there, and man shows its page,
# also when it is looked up by name with the prefix's bin/ on the PATH.
# $1 = the build directory, $2 = the source directory.
set -euo pipefail
build=$1
source_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/everdeck" ] || fail "bin/everdeck missing"
for file in README.md docs/DECISIONS.md docs/everdeck.1 examples/PHONE.EDK examples/BOOKS.EDK; do
  case $file in
    *.1) installed="$prefix/share/man/man1/$(basename "$file")" ;;
    *) installed="$prefix/share/doc/everdeck/$(basename "$file")" ;;
  esac
  cmp -s "$source_dir/$file" "$installed" || fail "$installed is not $file"
done

version=$("$prefix/bin/everdeck" --version)
[[ "$version" =~ ^everdeck\ [0-9]+\.[0-9]+$ ]] || fail "installed --version says: $version"

export LC_ALL=C.UTF-8 MANWIDTH=80
shown=$(man -l "$prefix/share/man/man1/everdeck.1")
[[ "$shown" == *"everdeck - full-screen card-file manager for the terminal"* ]] || fail "man -l shows no NAME line"
[[ "$shown" == *"EXIT STATUS"* ]] || fail "man -l shows no EXIT STATUS"
found=$(env -u MANPATH PATH="$prefix/bin:$PATH" man -w everdeck)
[ "$found" = "$prefix/share/man/man1/everdeck.1" ] || fail "man everdeck finds $found"
echo "ok"
