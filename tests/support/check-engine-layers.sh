#!/bin/sh
# Usage: check-engine-layers.sh LIBRARY.a [LOWER.a ...]
# Fails when LIBRARY.a calls into the engine (engine:: functions, vtables, type infos) for something
# that neither it nor the libraries below it define: a call up the layers, which CMake would link
# silently as a cycle of static libraries.
set -eu
library=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for archive in "$library" "$@"; do
  nm -C --defined-only "$archive" 2>/dev/null | sed -n 's/^[0-9a-f]* [A-Za-z] //p'
done | sort -u >"$work/defined"
nm -C --undefined-only "$library" 2>/dev/null | sed 's/^ *[Uw] //' |
  grep -E '^(engine::|vtable for engine::|typeinfo for engine::)' | sort -u >"$work/used" || true
comm -23 "$work/used" "$work/defined" >"$work/missing"
if [ -s "$work/missing" ]; then
  echo "$(basename "$library") uses engine code from no library below it:"
  cat "$work/missing"
  exit 1
fi
echo "$(basename "$library"): every engine symbol it uses comes from itself or the libraries below it"
