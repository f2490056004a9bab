# Debian packages that building, testing and running the program need; sourced by
# scripts/test and scripts/demo. Installs only when something is missing.
KALVENN_PACKAGES=(
    cmake ninja-build g++ binutils pkg-config
    qt6-base-dev qt6-translations-l10n libusb-1.0-0-dev
    libgtest-dev libgmock-dev libbenchmark-dev sigrok-cli
    fonts-wqy-microhei locales
)

# A locale with a decimal comma, for the tests that prove numbers are read and written
# the same whatever the process locale is.
install_test_locale() {
    if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        return
    fi
    "$@" localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

install_packages() {
    local missing=()
    local package
    for package in "${KALVENN_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        "${sudo[@]}" apt-get update
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    fi
    install_test_locale "${sudo[@]}"
}
