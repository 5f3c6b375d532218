#!/usr/bin/env bash
# Installs what building and testing Everdeck needs, from Debian's packages,
# skipping what is already there.
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have g++ || need+=(g++)
have cmake || need+=(cmake)
have ninja || need+=(ninja-build)
have tmux || need+=(tmux)
# the manual page: groff checks it, man shows it
have groff || need+=(groff-base)
have man || need+=(man-db)
have clang++ || need+=(clang)
have_pkg libgtest-dev || need+=(libgtest-dev)
have_pkg libgmock-dev || need+=(libgmock-dev)
have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
# the formats of export and import: CSV, JSON; a vCard reader for the tests
have_pkg libcsv-dev || need+=(libcsv-dev)
have_pkg nlohmann-json3-dev || need+=(nlohmann-json3-dev)
have_pkg python3-vobject || need+=(python3-vobject)
# libFuzzer and the sanitizer runtimes for clang
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || need+=(libclang-rt-dev)

if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}"
fi
