# Reads tovirel-cli --help and prints, as bash assignments for the completion function, what the
# help names: the commands and their arguments (from the usage lines), each command's options,
# the options that take a value, and the values or file types that a value may be.
#   Usage lines:  tovirel-cli CMD ARG... [INPUTS] [--opt VALUE] [--flag], perhaps continued
#                 on more deeply indented lines
#   Option lines: "  --opt VALUE   text" (takes a value) or "  --flag  text"; those under a
#                 heading that starts with "Inputs" are the [INPUTS] of the usage lines.
#   VALUE a|b|c:  one of the words; FILE.svg|FILE.png: a file of those types; a word whose
#                 option line says "WORD or OTHER": one of the two ("--orient1 up ... up or down").
#   Commands:     "  CMD  text ... VAR (s, dZ, x or z) ...": the words that VAR may be
#                 ("a or b", "a, b or c"; any other remark in brackets is no list).
#   Grades:       the options on the line that starts with "Grades" take the words of the
#                 variable `grades` (the program's own table, passed with -v).
# An option that no usage line names is taken by every command.

function has(list, word) { return index(" " list " ", " " word " ") > 0 }
function add(list, word) { return has(list, word) ? list : (list == "" ? word : list " " word) }

# Records what VALUE says about the values of `key` (an option, or "CMD:N" for an argument).
function read_value(key, value,   alternatives, n, i, extensions, words) {
  n = split(value, alternatives, "|")
  for (i = 1; i <= n; i++) {
    if (alternatives[i] ~ /^FILE\.[A-Za-z0-9]+$/) {
      sub(/^FILE\./, "", alternatives[i])
      extensions = extensions == "" ? alternatives[i] : extensions "|" alternatives[i]
    } else if (n > 1 && alternatives[i] ~ /^[a-z][A-Za-z0-9]*$/) {
      words = add(words, alternatives[i])
    }
  }
  if (extensions != "") files[key] = extensions
  # An option that several commands take (--format) may take other words in each: all of them.
  n = split(words, alternatives, " ")
  for (i = 1; i <= n; i++) choices[key] = add(choices[key], alternatives[i])
}

function read_usage(line,   tokens, n, i, command, token, bare, argument_count) {
  sub(/^ *(Usage: *|or: *)?/, "", line)
  n = split(line, tokens, " ")
  if (tokens[1] != "tovirel-cli") return
  i = 2
  if (tokens[2] ~ /^[a-z][a-z-]*$/) {
    command = tokens[2]
    first_form = !has(commands, command)
    commands = add(commands, command)
    for (i = 3; i <= n && tokens[i] !~ /^[[-]/; i++) {
      if (!first_form) continue
      arguments[command] = arguments[command] == "" ? tokens[i] : arguments[command] " " tokens[i]
      read_value(command ":" (++argument_count), tokens[i])
    }
  }
  for (; i <= n; i++) {
    token = tokens[i]
    bare = token
    gsub(/[][]/, "", bare)
    if (bare == "INPUTS") {
      takes_inputs[command] = 1
    } else if (bare ~ /^--[A-Za-z]/) {
      if (command == "") global = add(global, bare)
      else command_options[command] = add(command_options[command], bare)
      in_usage = add(in_usage, bare)
      if (token !~ /\]$/ && i < n && tokens[i + 1] !~ /^[[|-]/) {
        value_options = add(value_options, bare)
        bare_value = tokens[++i]
        gsub(/[][]/, "", bare_value)
        read_value(bare, bare_value)
      }
    }
  }
}

/^Grades/ && grades != "" {
  line = $0
  while (match(line, /--[A-Za-z]([A-Za-z0-9_-]*[A-Za-z0-9])?/)) {
    choices[substr(line, RSTART, RLENGTH)] = grades
    line = substr(line, RSTART + RLENGTH)
  }
}
/^[^ ].*:$/ { heading = $0; paragraph = ""; next }
/^Usage:/ { heading = "Usage:" }
heading == "Usage:" && /tovirel-cli/ {
  if (usage != "") read_usage(usage)
  usage = $0
  next
}
heading == "Usage:" && usage != "" && /^    +[^ ]/ { usage = usage " " $0; next }
usage != "" { read_usage(usage); usage = "" }
heading ~ /^Examples/ { next }

/^  --[A-Za-z]/ {
  if (heading ~ /^Inputs/) inputs = add(inputs, $1)
  mentioned = add(mentioned, $1)
  if ($0 ~ /^  --[^ ]+ [^ ]/) {
    value_options = add(value_options, $1)
    read_value($1, $2)
    if ($2 ~ /^[a-z]+$/ && match($0, " " $2 " or [a-z]+")) {
      choices[$1] = $2 " " substr($0, RSTART + length($2) + 5, RLENGTH - length($2) - 5)
    }
  }
}
/^  [a-z][a-z-]*  / && has(commands, $1) { paragraph = $1 }
/^[^ ]/ || /^$/ { paragraph = "" }
paragraph != "" { described[paragraph] = described[paragraph] " " $0 }

{
  line = $0
  while (match(line, /--[A-Za-z]([A-Za-z0-9_-]*[A-Za-z0-9])?/)) {
    mentioned = add(mentioned, substr(line, RSTART, RLENGTH))
    line = substr(line, RSTART + RLENGTH)
  }
}

# The words VAR may be, from "VAR (a, b or c)" in the command's description.
function read_argument_words(command,   names, n, i, text, list, words, count, j, word) {
  n = split(arguments[command], names, " ")
  for (i = 1; i <= n; i++) {
    text = described[command]
    if (names[i] !~ /^[A-Z]+$/ || !match(text, names[i] " \\([^)]*\\)")) continue
    list = substr(text, RSTART + length(names[i]) + 2, RLENGTH - length(names[i]) - 3)
    # A list of choices ("a or b", "a, b or c"), not a remark such as "(not negative)".
    if (list !~ /^[^ ,]+(, [^ ,]+)* or [^ ,]+$/) continue
    gsub(/,| or /, " ", list)
    count = split(list, words, " ")
    for (j = 1; j <= count; j++) {
      if (words[j] !~ /^[A-Za-z0-9_.-]+$/) break
    }
    if (j > count && count > 0) choices[command ":" i] = list
  }
}

function quote(text) { gsub(/'/, "'\\''", text); return "'" text "'" }

function print_table(name, table,   key, text) {
  text = ""
  for (key in table) text = text " [" quote(key) "]=" quote(table[key])
  print "local -A " name "=(" text " )"
}

END {
  if (usage != "") read_usage(usage)
  if (commands == "") {
    print "help_to_completion.awk: no command found in tovirel-cli --help" > "/dev/stderr"
    exit 1
  }
  n = split(mentioned, all, " ")
  for (i = 1; i <= n; i++) {
    if (!has(in_usage, all[i]) && !has(inputs, all[i]) && !has(global, all[i])) {
      common = add(common, all[i])
    }
  }
  count = split(commands, names, " ")
  for (c = 1; c <= count; c++) {
    command = names[c]
    options = command_options[command]
    if (takes_inputs[command]) {
      options = options == "" ? inputs : inputs " " options
    }
    if (common != "") options = options == "" ? common : options " " common
    table_options[command] = options
    read_argument_words(command)
  }
  print "local commands=" quote(commands)
  print "local global_options=" quote(global)
  print "local value_options=" quote(value_options)
  print_table("command_options", table_options)
  print_table("command_arguments", arguments)
  print_table("value_words", choices)
  print_table("value_files", files)
}
