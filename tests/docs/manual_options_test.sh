#!/usr/bin/env bash
# The manual (docs/manual.md) and the manual pages against the programs: its
# "Command line" section lists every option that `korrandel --help` and
# `korrandel-editor --help` print, each with the summary those print, word for
# word; it lists no option the programs do not have; and every option of each
# manual page's OPTIONS is one its program prints, and the other way round.
#
# Usage: manual_options_test.sh <source folder> <korrandel> <korrandel-editor>
set -euo pipefail
source=$1 game=$2 editor=$3
manual=$source/docs/manual.md
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The programs' help in English, without a display, whatever the settings
# file of the one who runs the test says.
help_of() {
  XDG_CONFIG_HOME=$work LANGUAGE=en LC_ALL=C QT_QPA_PLATFORM=offscreen "$1" --help 2>/dev/null
}

# Each option of a help text on one line: "OPTION: SUMMARY", the summary's
# lines joined with one blank between words.
entries() {
  awk '
    /^(Options|Arguments):$/ { listing = 1; next }
    !listing || /^[[:space:]]*$/ { next }
    /^  [^ ]/ {
      if (entry != "") print entry
      line = substr($0, 3)
      split(line, parts, /  +/)
      entry = parts[1] ":"
      rest = line
      sub(/^[^ ]+( [^ ]+)*  +/, "", rest)
      entry = entry " " rest
      next
    }
    { sub(/^ +/, ""); entry = entry " " $0 }
    END { if (entry != "") print entry }
  ' | sed -E 's/ +/ /g'
}

# A subsection of the manual's "Command line" section, by its heading, as one
# line: backticks gone, every run of blanks and line ends one blank.
subsection() {
  awk -v want="### $1" '
    /^## / { inside = ($0 == "## Command line"); sub_ = 0; next }
    inside && /^### / { sub_ = ($0 == want); next }
    inside && sub_ { print }
  ' "$manual" | tr -d '`' | tr '\n' ' ' | sed -E 's/[[:space:]]+/ /g'
}

# The long options of a manual page's OPTIONS section, one a line.
page_options() {
  awk '/^\.SH / { inside = ($0 ~ /^\.SH OPTIONS/); next } inside { print }' "$1" |
    sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' | sort -u
}

# The long options a help text prints, one a line.
help_options() { entries | cut -d: -f1 | grep -o -- '--[a-z][a-z-]*' | sort -u; }

check_program() { # name, binary, manual's subsection, manual page
  local name=$1 binary=$2 listed page=$4 help entry option
  help=$(help_of "$binary")
  [ -n "$help" ] || fail "$name --help printed nothing"
  listed=$(subsection "$3")
  [ -n "$listed" ] || fail "docs/manual.md has no subsection \"$3\" under \"Command line\""
  while IFS= read -r entry; do
    grep -qF -- "- $entry" <<<"$listed" ||
      fail "docs/manual.md, \"$3\", does not list \"$entry\" as $name --help says it"
  done < <(entries <<<"$help")
  # What the manual lists, the program prints.
  for option in $(grep -oE -- '- (-[a-z], )?--[a-z][a-z-]*( <[A-Z]+>)?:' <<<"$listed" |
    grep -o -- '--[a-z][a-z-]*' | sort -u); do
    help_options <<<"$help" | grep -qx -- "$option" ||
      fail "docs/manual.md, \"$3\", lists $option, which $name --help does not print"
  done
  # The manual page and the program name the same options.
  comm -3 <(page_options "$page") <(help_options <<<"$help") >"$work/differ"
  while IFS= read -r option; do
    case $option in
      $'\t'*) fail "$(basename "$page") has no ${option#$'\t'}, which $name --help prints" ;;
      *) fail "$(basename "$page") has $option, which $name --help does not print" ;;
    esac
  done <"$work/differ"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check_program korrandel "$game" "The options of korrandel" "$source/packaging/korrandel.6.in"
check_program korrandel-editor "$editor" "The options of korrandel-editor" \
  "$source/packaging/korrandel-editor.6.in"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
