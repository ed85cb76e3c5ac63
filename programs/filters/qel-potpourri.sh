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

# Others may write in the directory too: the text goes to a new file, the user's alone, which then
# takes the name. A named file must be a new one; the default one replaces only the user's own.
umask 077
directory=${QEL_ROOT:?}/volatile
file=$directory/$name
[ ! -e "$file" ] || [ -z "$2" ] || refuse "volatile:$name exists already"
staged=$(mktemp "$directory/.edit-XXXXXX") || refuse "Cannot write volatile:$name"
trap 'rm -f -- "$staged"' EXIT
trap 'exit 1' HUP INT TERM
cat >"$staged" || exit 1
if [ -n "$2" ]; then
    ln -T -- "$staged" "$file" 2>/dev/null || refuse "volatile:$name exists already"
elif [ -L "$file" ] || { [ -e "$file" ] && { [ ! -f "$file" ] || [ ! -O "$file" ]; }; }; then
    refuse "volatile:$name is not a file of your own"
else
    mv -fT -- "$staged" "$file" 2>/dev/null || refuse "volatile:$name is not a file of your own"
fi
nano --restricted --ignorercfiles -- "$file" </dev/tty >/dev/tty || exit 1
echo "The text is in volatile:$name"
