# A Debian package of what the install rules put in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME piyomaru)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Piyomaru developers <dev@piyomaru.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Column arithmetic drills for young children (Japanese)")
set(CPACK_PACKAGE_DESCRIPTION
    "Written (column) addition, subtraction and multiplication with partial products, and the "
    "times table, with an on-screen keypad, marks for every problem and a study timer.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the program links are found by dpkg-shlibdeps; what it loads at run time
# (the platform plugins, the SVG icon engine that draws the windows' icon, the web engine's
# helper process, the Japanese fonts, Qt's Japanese texts for the standard menus and dialogs)
# is named here.
# The screens are laid out for IPA P Gothic; Noto Sans CJK is only the fallback face, and its
# taller lines would clip the titles and marks, so IPA Gothic is a dependency of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, libqt6webenginecore6-bin, fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
