#!/bin/sh
# qel-section.sh -v pattern=PATTERN: each line that matches, with the lines indented below it, each
# line as soon as it comes.
PATTERN=${2#pattern=} exec mawk -W interactive '
    { indent = match($0, /[^ \t]/) }
    inside && (indent == 0 || indent > depth) { if (indent) print; next }
    { inside = 0 }
    $0 ~ ENVIRON["PATTERN"] { inside = 1; depth = indent; print }'
