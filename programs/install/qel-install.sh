#!/bin/sh
# qel-install.sh PACKAGE: unpacks a tar file of command definitions (etc/cli/) and their modules
# (lib/) into /orva. PACKAGE is a path of the switch.
set -eu
package=${QEL_ROOT:?}$(realpath -ms -- "/$1")
# Others may write where it lies: only a plain file of the user's or the switch's own is taken, and
# it is read once, so that what is unpacked is what was looked at.
if [ ! -f "$package" ]; then
    echo "% $1 is not a regular file"
    exit 1
fi
if [ ! -O "$package" ] && [ "$(stat -Lc %u -- "$package")" != "$(stat -c %u -- "$QEL_ROOT")" ]; then
    echo "% $1 is another user's file"
    exit 1
fi
staged=$(mktemp "$QEL_ROOT/tmp/.package-XXXXXX")
trap 'rm -f -- "$staged"' EXIT
trap 'exit 1' HUP INT TERM
cat -- "$package" >"$staged"
package=$staged
if ! members=$(tar -tf "$package" 2>/dev/null) || [ -z "$members" ]; then
    echo "% $1 is not a package"
    exit 1
fi
if printf '%s\n' "$members" | grep -Eqv '^(\./)?(etc/|etc/cli/[^/]*|lib/[^/]*)?$'; then
    echo "% $1 has files outside etc/cli and lib"
    exit 1
fi
tar -xf "$package" -C "$QEL_ROOT/orva" --no-same-owner --no-overwrite-dir
echo "$(date '+%F %T') ${WPXUSER:?} installed $1" >>"$QEL_ROOT/var/log/packages"
echo "Installed $1; its commands appear after the next reload"
