#!/bin/sh
# Usage: check-layers.sh LIBRARY.a --below [LOWER.a ...] --family [MEMBER.a ...]
# Fails when LIBRARY.a uses a symbol (a function, a variable, a vtable, a type info) that some library of
# its family defines but neither it nor the libraries below it do: a call up the layers, which the
# linker would resolve silently as a cycle of static libraries.
set -eu
library=$1
shift
below=""
family=""
mode=""
for argument in "$@"; do
  case "$argument" in
    --below) mode=below ;;
    --family) mode=family ;;
    *) if [ "$mode" = below ]; then below="$below $argument"; else family="$family $argument"; fi ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
defined() {
  for archive in "$@"; do
    nm -C --defined-only "$archive" 2>/dev/null | sed -n 's/^[0-9a-f]* [A-Za-z] //p'
  done | sort -u
}
# shellcheck disable=SC2086
defined "$library" $below >"$work/reachable"
# shellcheck disable=SC2086
defined $family >"$work/family"
nm -C --undefined-only "$library" 2>/dev/null | sed 's/^ *[Uw] //' | sort -u >"$work/used"
comm -12 "$work/used" "$work/family" | comm -23 - "$work/reachable" >"$work/missing"
if [ -s "$work/missing" ]; then
  echo "$(basename "$library") uses code that only a library above it defines:"
  cat "$work/missing"
  exit 1
fi
echo "$(basename "$library"): every symbol of its family it uses comes from itself or the libraries below it"
