# Installed layout (relative to the prefix, so the tree works wherever it is moved):
#   games/quorvane                       the program
#   share/quorvane/resources/            found from the program's own place (engine/Resources.cpp)
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6, share/doc/quorvane
# and a Debian package of the same tree through CPack (scripts/package).

set(QV_INSTALL_BINDIR "games" CACHE STRING "Folder under the prefix for the program (bin or games)")
set(QV_APP_ID "org.quorvane.QuorVane")
set(QV_PKG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
# The window's class is the menu entry's name, so the desktop shows the entry's icon for it.
target_compile_definitions(quorvane PRIVATE QV_APP_ID="${QV_APP_ID}")

install(TARGETS quorvane RUNTIME DESTINATION ${QV_INSTALL_BINDIR})
# The art list is for whoever draws the sprites; the game never reads it.
install(DIRECTORY resources/ DESTINATION share/quorvane/resources PATTERN "README.md" EXCLUDE)

install(FILES ${QV_PKG_DIR}/${QV_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${QV_PKG_DIR}/${QV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${QV_PKG_DIR}/icons/quorvane.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(px 64 128 256 512)
  install(FILES ${QV_PKG_DIR}/icons/quorvane_${px}.png DESTINATION share/icons/hicolor/${px}x${px}/apps
          RENAME quorvane.png)
endforeach()

# Debian wants the man page and the changelog compressed, without a time stamp inside.
find_program(QV_GZIP gzip REQUIRED)
set(qv_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${qv_gz}/quorvane.6.gz ${qv_gz}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${qv_gz}
  COMMAND ${QV_GZIP} -9nc ${QV_PKG_DIR}/quorvane.6 > ${qv_gz}/quorvane.6.gz
  COMMAND ${QV_GZIP} -9nc ${QV_PKG_DIR}/changelog > ${qv_gz}/changelog.gz
  DEPENDS ${QV_PKG_DIR}/quorvane.6 ${QV_PKG_DIR}/changelog
  VERBATIM)
add_custom_target(qv_packaging_files ALL DEPENDS ${qv_gz}/quorvane.6.gz ${qv_gz}/changelog.gz)
install(FILES ${qv_gz}/quorvane.6.gz DESTINATION share/man/man6)
install(FILES ${qv_gz}/changelog.gz ${QV_PKG_DIR}/copyright DESTINATION share/doc/quorvane)

# Store screenshots, made by the game itself (not part of `all`: it runs the game headless).
set(qv_shots ${CMAKE_CURRENT_BINARY_DIR}/screenshots)
add_custom_command(
  OUTPUT ${qv_shots}/home.png ${qv_shots}/level.png
  COMMAND ${QV_PKG_DIR}/make_screenshots.sh $<TARGET_FILE:quorvane> ${qv_shots}
  DEPENDS quorvane ${QV_PKG_DIR}/make_screenshots.sh
  VERBATIM)
add_custom_target(qv_screenshots DEPENDS ${qv_shots}/home.png ${qv_shots}/level.png)
install(FILES ${qv_shots}/home.png ${qv_shots}/level.png DESTINATION share/quorvane/screenshots OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quor Vane developers")
set(CPACK_PACKAGE_CONTACT "The Quor Vane developers <maintainers@quorvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Greek word puzzle: a crossword above a wheel of letters")
# The summary above is the synopsis; this is the extended text under it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Each level of Quor Vane is a small crossword shown above a wheel of Greek\n"
    "letters. Drag across the wheel, or type, to spell words: words of the\n"
    "crossword fill its cells, any other real word of the level counts as an\n"
    "extra word. Coins, hints, a daily bonus, English meanings of the words and\n"
    "2924 levels, all playable offline; the interface is in Greek or English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvane.example/")
# The libraries come from dpkg-shlibdeps; the fonts are opened by path, so they are named here
# (engine/TextFont.cpp takes the first that is installed).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa | fonts-noto-core | fonts-dejavu-core")
# Ask a friend and the privacy policy hand over to the desktop through xdg-utils; without it the
# game says where the picture was saved.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
include(CPack)
