#!/usr/bin/env bash
# Builds the parser fuzzers with clang (preset "fuzz", folder build-fuzz/) and runs each in
# turn, seeded with the demo's own data files from the dev build (build/data: run
# `cmake --build build` first) and the font test fixture. Arguments go to libFuzzer; without
# any, each fuzzer runs a fixed 20,000 inputs from a fixed seed. Exits non-zero as soon as a
# fuzzer fails; its input is kept as build-fuzz/crash-<name>-*.
#   tests/fuzz/run.sh                          the short run ./check does
#   tests/fuzz/run.sh -max_total_time=600      ten minutes each
set -euo pipefail
cd "$(dirname "$0")/../.."

seeds_font=(build/data/orfk110.fnt tests/fixtures/fonts/tiny.fnt)
seeds_point_file=(build/data/logopts.wbs)
seeds_irrmesh=(tests/fixtures/meshes/tiny.irrmesh)
for seed in "${seeds_font[@]}" "${seeds_point_file[@]}" "${seeds_irrmesh[@]}"; do
  [ -f "$seed" ] || { echo "fuzz: seed $seed is missing (build the dev preset first)" >&2; exit 1; }
done

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_font fuzz_point_file fuzz_irrmesh

# Beside the real logo, a small one: one shape "ab", one path of two 10-byte records.
tiny_logo() {
  printf 'TESTLOGO\x02\0\0\0\0\0\0\0\0\0\0\0\0\0\x7a\x44\0\0\xfa\x43\x01\0\0\0'
  printf '\x02\0ab\x01\0\0\0\x02\0\0\0'
  printf '\0\0\x80\x3f\0\0\0\x40\0\0\0\0\x40\x40\0\0\x80\x40\0\0'
}

args=("$@")
[ ${#args[@]} -gt 0 ] || args=(-runs=20000 -seed=1)
for name in font point_file irrmesh; do
  corpus="build-fuzz/corpus/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  seeds="seeds_${name}[@]"
  cp "${!seeds}" "$corpus/"
  [ "$name" != point_file ] || tiny_logo > "$corpus/tiny.wbs"
  echo "fuzz: $name ${args[*]}"
  "build-fuzz/fuzz_$name" -artifact_prefix="build-fuzz/crash-$name-" -print_final_stats=1 \
    "${args[@]}" "$corpus"
done
