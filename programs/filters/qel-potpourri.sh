#!/bin/sh
# qel-potpourri.sh edit [NAME]: keeps the input as volatile:NAME and opens it in an editor that can
# reach no other file and no program.
refuse() {
    echo "% $1"
    exit 1
}
[ "$1" = edit ] || refuse "Usage: qel-potpourri.sh edit [NAME]"
name=${2:-cmd_output}
case $name in
.* | *[!A-Za-z0-9._-]*) refuse "Invalid filename" ;;
esac
(: </dev/tty) 2>/dev/null || refuse "The editor needs a terminal"

file=${QEL_ROOT:?}/volatile/$name
[ ! -e "$file" ] || [ -z "$2" ] || refuse "volatile:$name exists already"
cat >"$file" || exit 1
nano --restricted --ignorercfiles -- "$file" </dev/tty >/dev/tty || exit 1
echo "The text is in volatile:$name"
