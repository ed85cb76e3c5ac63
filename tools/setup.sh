# Shared by ./run and ./check: installs missing packages and builds. Everything it prints goes to
# standard error. Source it with `top` set to the top of the source tree.

# install_packages [LIST...]: those of packages.txt and of the further lists.
install_packages() {
    local wanted missing as_root=()
    local native arch
    native=$(dpkg --print-architecture)
    wanted=$(sed 's/#.*//' "$top/packages.txt" "$@" | xargs -n1 | sort)
    # A package of another architecture is named NAME:ARCH; the others are named alone.
    # shellcheck disable=SC2086
    missing=$(comm -23 <(echo "$wanted") \
        <(dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture}\n' $wanted 2>/dev/null |
            sed -n "s/^installed //; T; s/:\\($native\\|all\\)\$//; p" | sort -u) | xargs)
    [ -n "$missing" ] || return 0

    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
    else
        echo "Installing with sudo: $missing"
        as_root=(sudo)
    fi
    for arch in $(echo "$missing" | xargs -n1 | sed -n 's/^[^:]*://p' | sort -u); do
        dpkg --print-foreign-architectures | grep -qx "$arch" ||
            "${as_root[@]}" dpkg --add-architecture "$arch"
    done
    "${as_root[@]}" apt-get update -qq
    # shellcheck disable=SC2086
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends $missing
} >&2 </dev/null

# build PRESET [TARGET...]: an incremental build; two at once take turns.
build() {
    local preset=$1
    shift
    mkdir -p "$top/build"
    (
        flock 9
        cd "$top"
        [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" --log-level=WARNING
        cmake --build --preset "$preset" ${1:+--target "$@"} | sed '/^ninja: no work to do/d; /Re-checking globbed/d'
    ) 9>"$top/build/$preset.lock"
} >&2 </dev/null
