#!/bin/sh
# reload.sh [-testonly] [PACKAGE...]: restarts the services of the switch under $QEL_ROOT, as they
# were or with these packages. A package is a directory of command definitions on the switch.
# Exits with 1, having changed nothing, when one is missing; -testonly checks no more than that.
qelctl=$(dirname "$0")/qelctl
test_only=false
[ "$1" = -testonly ] && test_only=true && shift

for package; do
    shift
    directory=${QEL_ROOT:?}/$package
    case /$package/ in */../*) directory= ;; esac
    if [ ! -d "$directory" ]; then
        printf '%% There is no package %s\n' "$package"
        exit 1
    fi
    set -- "$@" --definitions "$directory"
done

$test_only && exit 0
[ $# -eq 0 ] && exec "$qelctl" restart
"$qelctl" stop && exec "$qelctl" start "$@"
