# `cpack -G DEB` in the build folder: a Debian package of everything
# `cmake --install` puts under the prefix (programs, header, default match,
# examples, template, CMake package), installed under /usr.
set(CPACK_PACKAGE_NAME vfoot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Robot football simulator for agent programming competitions")
set(CPACK_PACKAGE_CONTACT "vfoot developers <vfoot@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link (Qt for the window) become Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
