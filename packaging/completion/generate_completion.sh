#!/bin/sh
# Writes tovirel-cli's bash completion: TEMPLATE with the commands, options and values that the
# built program's --help names, so that a new option is completed without an edit here.
# Usage: generate_completion.sh TOVIREL_CLI LIST_GRADES TEMPLATE OUTPUT
set -eu
here=$(dirname "$0")
help=$("$1" --help)
grades=$("$2" | tr '\n' ' ')
data=$(printf '%s\n' "$help" | awk -v grades="$grades" -f "$here/help_to_completion.awk" |
  sed 's/^/    /')
printf '%s\n' "$data" >"$4.data"
sed -e "/@TOVIREL_CLI_COMPLETION_DATA@/{r $4.data" -e 'd}' "$3" >"$4"
rm -f "$4.data"
