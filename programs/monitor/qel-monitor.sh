#!/bin/bash
# qel-monitor.sh FILE: prints the lines that are added to FILE, a path of the host.
set -eu
# The line editor keeps the terminal raw, and there a newline does not return to the margin.
if [ -t 1 ]; then
    exec > >(exec sed -u 's/$/\r/') 2>&1
fi
# setpriv ends the program with a shell that is killed outright.
exec setpriv --pdeathsig KILL tail -n 0 -F -- "$1"
