# The Debian package, made by tools/make-deb.sh (cpack -G DEB in a build
# configured with CMAKE_INSTALL_PREFIX=/usr).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoor)
set(CPACK_PACKAGE_VENDOR "The Quillmoor developers")
set(CPACK_PACKAGE_CONTACT "The Quillmoor developers <developers@quillmoor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QM_SUMMARY}")
# Lines of at most 79 characters, as the control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quillmoor writes and prints bank checks for a business. It keeps the checks"
    "of each bank account in a register (one SQLite file per account) with payer"
    "and payee address books, and prints them on blank check stock, drawing the"
    "whole face with the bank's E-13B MICR line in its own font, or on"
    "pre-printed checks."
    ""
    "A layout designer arranges the check face, an alignment page lines the"
    "printer up with the stock, and checks are imported from delimited text"
    "files, exported to CSV, listed in a report, backed up and restored. A"
    "command line does the same without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillmoor.example/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program links come from dpkg-shlibdeps; what it loads at
# run time does not show there: Qt's SQLite driver, and the fonts of the check
# ("Times New Roman" is met by Liberation Serif) and of the windows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
