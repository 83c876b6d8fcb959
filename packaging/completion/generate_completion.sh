#!/bin/sh
# Writes tovirel-cli's bash completion: TEMPLATE with the commands, options and values that the
# built program's --help names, so that a new option is completed without an edit here.
# Usage: generate_completion.sh TOVIREL_CLI TEMPLATE OUTPUT
set -eu
here=$(dirname "$0")
help=$("$1" --help)
data=$(printf '%s\n' "$help" | awk -f "$here/help_to_completion.awk" | sed 's/^/    /')
printf '%s\n' "$data" >"$3.data"
sed -e "/@TOVIREL_CLI_COMPLETION_DATA@/{r $3.data" -e 'd}' "$2" >"$3"
rm -f "$3.data"
