#!/bin/sh
# qel-top.sh COLUMNS ROWS: as much of the input as fits below the heading of a repeated command,
# written over what the previous round left on the screen.
exec awk -v columns="$1" -v rows="$2" '
    rows <= 0 || NR <= rows - 2 { printf "%s\033[K\n", (columns > 0 ? substr($0, 1, columns) : $0) }
    END { printf "\033[J" }'
