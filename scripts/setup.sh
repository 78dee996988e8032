#!/usr/bin/env bash
# Installs what the build, the tests and the screenshots need on Debian 12, then configures
# and builds into build/. Installs only what is missing; uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang-format qt6-base-dev qt6-base-dev-tools libgl-dev
          qt6-webengine-dev qt6-webengine-dev-tools
          # the platform's native interface, through which both programs reach X11's user time
          qt6-base-private-dev
          # the title bars' hints, written through Qt's own X11 connection, and RandR's
          # primary monitor (found with pkg-config)
          libxcb1-dev libxcb-randr0-dev pkgconf
          # bench/firstframe watches the X server's Damage events
          libxcb-damage0-dev
          # the printer module asks CUPS whether it took a job; the printing test runs a CUPS
          # daemon of its own with cups-pdf queues
          libcups2-dev cups printer-driver-cups-pdf
          # the icon test (and tools/iconpictures) draw the windows' icon from its SVG
          libqt6svg6
          fonts-ipafont-gothic fonts-noto-cjk
          # Qt's own Japanese texts (context menus, dialogs), which the program loads
          qt6-translations-l10n
          # the look test runs the drill screens under qt6ct's dark scheme
          qt6ct
          # the format check lists the project's files with git
          git
          # the package check: the .deb built as Debian builds it, linted, its desktop entry and
          # metadata validated (the build also needs the fonts, poppler-utils, the SVG plugin and
          # Qt's translations for its quick tests, installed above and below)
          dpkg-dev debhelper lintian desktop-file-utils appstream
          # dpkg-buildpackage refuses to build without it, even where a compiler is installed
          build-essential
          # the screenshots (scripts/screenshots.sh)
          xvfb xauth imagemagick
          # GTK's dark Adwaita through Qt's gtk3 theme, for scripts/manual/theme-check.sh
          qt6-gtk-platformtheme gnome-themes-extra
          # the worksheet tests read the PDFs back, and the sheets' pictures (pdftotext,
          # pdffonts, pdftoppm)
          poppler-utils
          # the fuzzer (scripts/checks/fuzz.sh): clang, its libFuzzer and sanitizer runtimes, and
          # llvm-symbolizer for readable reports
          clang libclang-rt-14-dev llvm-14)
. scripts/lib/packages.sh
install_missing "${packages[@]}"

cmake -S . -B build -G Ninja
cmake --build build --parallel
