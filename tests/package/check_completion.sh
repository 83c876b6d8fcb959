#!/bin/bash
# Checks tovirel-cli's bash completion as installed under ROOT: Debian's bash-completion finds
# it by the program's name, and it completes the commands, each command's options, the values
# and files they take, and never an option that the program does not know.
# Usage: check_completion.sh ROOT (the unpacked package: ROOT/usr/bin/tovirel-cli ...)
set -eu
root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "completion check: $*" >&2; exit 1; }

# bash-completion looks in XDG_DATA_DIRS and beside the program; nothing from this machine.
export XDG_DATA_DIRS="$root/usr/share" BASH_COMPLETION_USER_DIR="$work/none"
export PATH="$root/usr/bin:$PATH"
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
__load_completion tovirel-cli || fail "bash-completion does not find a completion for tovirel-cli"
registration=$(complete -p tovirel-cli)
function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<<"$registration")
[ -n "$function" ] || fail "no completion function in: $registration"

# Prints the sorted words offered for LINE, completing its last word (empty after a space).
offered() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" tovirel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

mkdir "$work/files" "$work/files/runs"
touch "$work/files/force.svg" "$work/files/field.png" "$work/files/rows.csv" "$work/files/notes.txt"
cd "$work/files"

failures=0
while IFS='|' read -r line expected; do
  [ -n "$line" ] || continue
  got=$(offered "$line")
  # "+a !b": at least a, and never b; otherwise exactly the words expected.
  if [[ $expected == +* ]]; then
    for word in ${expected#+}; do
      present=no
      [[ " $got " == *" ${word#!} "* ]] && present=yes
      if [[ $word == !* && $present == yes || $word != !* && $present == no ]]; then
        echo "'$line': offered '$got', expected $word" >&2
        failures=$((failures + 1))
      fi
    done
  elif [ "$got" != "$expected" ]; then
    echo "'$line': offered '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
tovirel-cli sw|sweep
tovirel-cli point --fo|--format
tovirel-cli point --format |csv json text
tovirel-cli point --format=j|json
tovirel-cli point --D1|--D11 --D12
tovirel-cli point --D11 |
tovirel-cli point --Br1 N42|+N42 N42SH !N35
tovirel-cli sweep s 0 1mm 11 --Br2 YXG2|+YXG26 YXG26H !N42
tovirel-cli point --x 0.01 --orient1 |down up
tovirel-cli point --exact --ex|
tovirel-cli sweep |+dZ s x z T1 T2 T
tovirel-cli point --material1 N42S|+N42SH !N35
tovirel-cli point --T|+--T --T1 --T2
tovirel-cli sweep s |
tovirel-cli sweep z -0.05 0.05 201 --pl|--plot
tovirel-cli sweep s 0 0.02 101 --plot |field.png force.svg runs
tovirel-cli batch |rows.csv runs
tovirel-cli solve |dZ s
tovirel-cli solve s --F12 -50 --from 0 --to 20mm --pe|--peak
tovirel-cli solve dZ --peak --from |
tovirel-cli batch - --|+--exact --units !--D11 !--format !--plot
tovirel-cli batch rows.csv --units |in mm si
tovirel-cli batch rows.csv --q|--quiet
tovirel-cli ma|map
tovirel-cli map 0 |
tovirel-cli map 0 30mm 121 -35mm 35mm 281 --pl|--plot
tovirel-cli map 0 30mm 121 -35mm 35mm 281 --plot |field.png force.svg runs
tovirel-cli --v|--version
CASES
[ "$failures" = 0 ] || fail "$failures completions wrong"

# Every command of the usage is offered first, and every option offered is one the program knows.
first=$(offered "tovirel-cli ")
for command in point sweep solve map batch --help --version; do
  grep -qw -- "$command" <<<"$first" || fail "'$command' not offered first: $first"
done
for command in $first; do
  [[ $command == -* ]] && continue
  for option in $(offered "tovirel-cli $command --"); do
    if tovirel-cli point "$option" 2>&1 | grep -q "unknown option"; then
      fail "$command offers $option, which tovirel-cli does not know"
    fi
  done
done
echo "completion check passed"
