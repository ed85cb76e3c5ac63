#!/bin/sh
# qel-diff.sh BASE 'OPTIONS': how the input differs from BASE.old, the output of the previous run.
reference=$1.old
[ -f "$reference" ] || reference=/dev/null
words=$2
set -f --
for word in $words; do
    case $word in
    ignore-case) set -- "$@" --ignore-case ;;
    ignore-space) set -- "$@" --ignore-all-space ;;
    unified) set -- "$@" --unified --label previous --label current ;;
    esac
done
diff "$@" -- "$reference" -
[ $? -le 1 ]
