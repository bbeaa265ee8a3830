# Shared by the set-up commands: the packages Kiwa needs on Debian 12, and their installation.
KIWA_BUILD_PACKAGES=(cmake g++ make dpkg-dev qt6-base-dev qt6-multimedia-dev libx11-dev
    qt6-translations-l10n)
# What the tests use besides the build (scripts/test); nothing here serves only the benchmarks or
# the fuzz targets.
KIWA_TEST_PACKAGES=(xvfb xauth xdotool openbox wmctrl x11-utils fonts-liberation2
    desktop-file-utils appstream lintian man-db clang-format
    # screenshots of the brick window's scene
    imagemagick
    # the Wayland desktop: a headless compositor with XWayland, a Wayland keyboard, Qt's Wayland
    # plugin, xhost for XWayland's access list, and Python to read sway's window tree
    sway wtype xwayland qt6-wayland x11-xserver-utils python3
    # the screen reader: a session bus, the accessibility bus and registry, and the AT-SPI
    # bindings of Debian's Python
    dbus-daemon at-spi2-core python3-pyatspi)
# The benchmarks (.ci/run builds them) and the fuzz targets (scripts/fuzz: clang with libFuzzer).
KIWA_BENCH_PACKAGES=(libbenchmark-dev pkgconf libxcb-damage0-dev)
KIWA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

kiwa_root_dir() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# Installs those of the named Debian packages that are missing, with sudo when not root.
kiwa_install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}
