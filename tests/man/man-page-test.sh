#!/usr/bin/env bash
# A manual page against its program's --help. The page's source goes through
# scdoc and groff as man shows it (man-db sets no hyphenation), at the usual
# 80 columns and at 250. Its synopsis must start each form with the program's
# name, name only options that --help lists and keep no markup (_ * \); each
# line of its examples must be one whole command of the program, with
# options that --help lists.
#
# Usage: man-page-test.sh PAGE.scd PROGRAM
set -euo pipefail

source=$1
program=$2
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scdoc <"$source" >"$work/page"
warnings=$(groff -man -ww -z "$work/page" 2>&1)
[ -z "$warnings" ] || fail "groff warns about the page: $warnings"

"$program" --help >"$work/help"
grep -oE '^  --[a-z][a-z-]*' "$work/help" | sed 's/^  //' | sort -u >"$work/options"
[ -s "$work/options" ] || fail "$name --help lists no options"

# The lines of one section of the shown page, headings being at column 0.
section() {
  awk -v heading="$1" '$0 == heading { on = 1; next } /^[^ ]/ { on = 0 } on' "$2"
}

# Each option a line names, --name or --name=value, must be one --help lists.
check_options() {
  local what=$1 line=$2 option
  while IFS= read -r option; do
    grep -qxF -- "$option" "$work/options" || fail "$what names $option, which --help does not list: $line"
  done < <(grep -oE '(^|[ [|])--[a-z][a-z-]*' <<<"$line" | sed 's/^[ [|]//')
}

for width in 80 250; do
  groff -man -Tutf8 -P-cbou -rHY=0 -rLL="${width}n" "$work/page" >"$work/shown"
  at="at $width columns"

  section SYNOPSIS "$work/shown" >"$work/synopsis"
  [ -s "$work/synopsis" ] || fail "no SYNOPSIS $at"
  # The first line of each form (after a blank line, or the first line).
  awk 'NF && !seen { print } { seen = NF > 0 }' "$work/synopsis" >"$work/forms"
  while IFS= read -r line; do
    [[ "$line" =~ ^\ +"$name"\  ]] || fail "a synopsis form $at does not start with $name: $line"
  done <"$work/forms"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    [[ "$line" != *[_*\\]* ]] || fail "markup left in the synopsis $at: $line"
    [[ "$line" != *‐* ]] || fail "a word broken in the synopsis $at: $line"
    check_options "the synopsis $at" "$line"
  done <"$work/synopsis"

  section EXAMPLES "$work/shown" >"$work/examples"
  [ -s "$work/examples" ] || fail "no EXAMPLES $at"
  # The prose is indented as the section's first line; a command more.
  prose=$(awk 'NF { match($0, /^ */); print RLENGTH; exit }' "$work/examples")
  commands=0
  while IFS= read -r line; do
    indent=$(awk '{ match($0, /^ */); print RLENGTH }' <<<"$line")
    if [ -z "$line" ] || [ "$indent" -le "$prose" ]; then continue; fi
    commands=$((commands + 1))
    command=${line#"${line%%[! ]*}"}
    if [[ "$command" != "$name "* ]]; then
      fail "an example line $at is not a whole command: $line"
    elif [ "$(grep -oF -- "$name " <<<"$command" | wc -l)" -ne 1 ]; then
      fail "an example line $at holds more than one command: $line"
    fi
    [[ "$command" != *‐* ]] || fail "a word broken in an example $at: $line"
    check_options "an example $at" "$command"
  done <"$work/examples"
  [ "$commands" -gt 0 ] || fail "no example command $at"
done

if [ "$failures" -gt 0 ]; then
  echo "$name's manual page: $failures fault(s)" >&2
  exit 1
fi
echo "$name's manual page: synopsis and examples agree with --help"
