#!/usr/bin/env bash
# Installs, from Debian's packages, what building and running Everdeck
# needs, skipping what is already there; with --tests also what only the
# tests need (scripts/test.sh asks for that). Says what it installs.
set -euo pipefail

tests=false
if [ "${1-}" = --tests ]; then tests=true; fi

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Building and running: the compiler, CMake and Ninja, the formats of
# export and import (CSV, JSON), and the fingerprints that tell versions of
# a card apart (xxHash).
have g++ || need+=(g++)
have cmake || need+=(cmake)
have ninja || need+=(ninja-build)
have_pkg libcsv-dev || need+=(libcsv-dev)
have_pkg nlohmann-json3-dev || need+=(nlohmann-json3-dev)
# Unicode text: normalisation, transliteration and character sets (ICU)
have_pkg libicu-dev || need+=(libicu-dev)
have pkg-config || need+=(pkg-config)
# a fast hash: the fingerprints of synced cards and vCards
have_pkg libxxhash-dev || need+=(libxxhash-dev)
# Unicode text: normalisation, transliteration and character sets (ICU)
have_pkg libicu-dev || need+=(libicu-dev)
have pkg-config || need+=(pkg-config)

if $tests; then
  have_pkg libgtest-dev || need+=(libgtest-dev)
  have_pkg libgmock-dev || need+=(libgmock-dev)
  have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
  # the terminal tests run the program in tmux
  have tmux || need+=(tmux)
  # the manual page: groff checks it, man shows it
  have groff || need+=(groff-base)
  have man || need+=(man-db)
  # a vCard reader that checks the export
  have_pkg python3-vobject || need+=(python3-vobject)
  # the programs the query and the drivers serve: neomutt, git
  have neomutt || need+=(neomutt)
  have git || need+=(git)
  # the real parts the sync meets: a CardDAV server, vdirsyncer, khard
  have radicale || need+=(radicale)
  have vdirsyncer || need+=(vdirsyncer)
  have khard || need+=(khard)
  # the fuzz targets: clang, libFuzzer and the sanitizer runtimes
  have clang++ || need+=(clang)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || need+=(libclang-rt-dev)
fi

if [ ${#need[@]} -gt 0 ]; then
  echo "Installing with apt-get: ${need[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}"
fi
