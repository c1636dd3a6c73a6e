#!/usr/bin/env bash
# Writes the seeds of a seed list (fuzz_seeds.txt) into a corpus folder, one file each.
#   fuzz_seeds.sh <seed list> <corpus folder>
set -euo pipefail
list="$1"
corpus="$2"
mkdir -p "$corpus"
while read -r name kind rest; do
  case "$name" in ''|'#'*) continue ;; esac
  case "$kind" in
    bytes) printf "$(printf '%s' "$rest" | tr -d ' ' | sed 's/\(..\)/\\x\1/g')" > "$corpus/$name" ;;
    text) printf '%s' "$rest" > "$corpus/$name" ;;
    *) echo "fuzz_seeds.sh: $name: unknown kind '$kind'" >&2; exit 1 ;;
  esac
done < "$list"
