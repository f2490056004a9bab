# Debian packages that building, testing and running the program need; sourced by
# scripts/test and scripts/demo. Installs only when something is missing.
KALVENN_PACKAGES=(
    cmake ninja-build g++ binutils pkg-config
    qt6-base-dev libusb-1.0-0-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-wqy-microhei
)

install_packages() {
    local missing=()
    local package
    for package in "${KALVENN_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
