# `cpack -G DEB` in the build folder: a Debian package of everything
# `cmake --install` puts under the prefix (programs and their manual pages,
# header, default match, example team, examples, template, CMake package,
# Python module, desktop entry and icon, documentation), installed under
# /usr, its programs stripped and their debugging symbols in a package of
# their own (vfoot-dbgsym, a .ddeb as Debian makes them).

# The window's desktop entry and icon (our own drawing).
if(TARGET vfoot)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/vfoot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/desktop/vfoot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The documentation as Debian keeps it: the manual, the formats, the
# changelog (compressed, no name or time in it) and the copyright.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME vfoot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Robot football simulator for agent programming competitions")
set(CPACK_PACKAGE_DESCRIPTION
    "Two teams of disc robots and a ball play on a rectangular field, each team
steered by its own agent, which the simulator calls for every robot in every
0.05 s step. The rules and the physics are the simulator's, deterministic to
the bit. The package holds the window (vfoot), the headless runner
(vfoot-match), recordings with their checks, pictures, videos and web pages
(vfoot-replay), tournaments with standings and ratings (vfoot-tournament),
the agent sandbox, the header and CMake package to build agents, a template
project, a Python module, examples and the default match.")
set(CPACK_PACKAGE_CONTACT "vfoot developers <vfoot@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries the programs link (Qt for the window) become Depends, after
# what the Python module needs: the Python it is built for, and numpy.
if(TARGET vfoot_python)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), \
python3 (<< ${Python3_VERSION_MAJOR}.${next_minor}), python3-numpy")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Videos need ffmpeg, the match pages' checks and viewing a browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg, chromium")
# Strips every program and library of the package, their debugging symbols
# going into vfoot-dbgsym (a .ddeb beside the .deb).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_GENERATOR DEB)
include(CPack)
