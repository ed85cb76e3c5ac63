#!/bin/sh
# qel-cmd-this.sh oper|config 'MODE PATH': the state, or the configuration, of the object that the
# current mode configures.
qel=$(dirname "$0")/qel
object=${2#conf}
object=${object# }
case $1:$object in
config:)
    exec "$qel" -c 'show running-config'
    ;;
config:*)
    # A line is wanted when the commands that lead to it spell the object, or begin with it.
    "$qel" -c 'show running-config' | OBJECT="$object " awk '
        {
            indent = match($0, /[^ ]/)
            if (!indent) next
            while (depth && indents[depth] >= indent) depth--
            indents[++depth] = indent
            path[depth] = path[depth - 1] substr($0, indent) " "
            inside[depth] = inside[depth - 1] || path[depth] == ENVIRON["OBJECT"]
            if (inside[depth]) print
        }'
    ;;
oper: | oper:*[\;\|\>]*)
    echo "% This mode has no state to show"
    exit 1
    ;;
oper:*)
    exec "$qel" -c "\\show $object"
    ;;
*)
    echo "Usage: qel-cmd-this.sh oper|config PATH" >&2
    exit 2
    ;;
esac
