#!/usr/bin/env bash
# The manual page formats without a single warning, both as groff checks it
# and as man shows it in an 80-column terminal.
# $1 = the source directory.
set -euo pipefail
page="$1/docs/everdeck.1"
export LC_ALL=C.UTF-8

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "FAIL: groff warns:"; echo "$warnings"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: man warns:"; echo "$warnings"; exit 1; }
echo "ok"
