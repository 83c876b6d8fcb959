#!/bin/sh
# Runs as help2man's program: prints tovirel-cli's --help in the layout help2man reads, so that
# the manual page and --help come from one text. The "Usage:" block becomes "Usage:" and "or:"
# lines (the SYNOPSIS), one for each form however many lines it takes; each example becomes its
# own paragraph so that none run together; and the lines that continue an item's text start
# where its first line's text does, so that help2man keeps them in the item.
# Usage: help_for_man.sh TOVIREL_CLI --help|--version
set -eu
cli=$1
if [ "$2" = --version ]; then
  exec "$cli" --version
fi
"$cli" --help | awk '
  /^[^ ].*:$/ { section = $0; column = 0; if (section != "Usage:") print; next }
  section == "Usage:" && /^  [^ ]/ {
    if (form != "") print (forms++ ? "  or:  " : "Usage: ") form
    form = $0
    sub(/^ +/, "", form)
    next
  }
  section == "Usage:" && /^    +[^ ]/ { sub(/^ +/, ""); form = form " " $0; next }
  section == "Usage:" && /^$/ {
    if (form != "") print (forms++ ? "  or:  " : "Usage: ") form
    section = ""
    print
    next
  }
  /^  [^ ]+( [^ ]+)?  +[^ ]/ {
    match($0, /^  [^ ]+( [^ ]+)?  +/)
    column = RLENGTH
  }
  /^$/ || /^[^ ]/ { column = 0 }
  column && /^   +[^ ]/ && !/^  [^ ]+( [^ ]+)?  +[^ ]/ {
    sub(/^ +/, "")
    printf "%" column "s%s\n", "", $0
    next
  }
  section == "Examples:" && /^ / {
    sub(/^ +/, "")
    if (continued) { line = line " " $0 } else { line = $0 }
    continued = sub(/ *\\$/, "", line)
    if (!continued) { print "  " line; print "" }
    next
  }
  { print }
'
