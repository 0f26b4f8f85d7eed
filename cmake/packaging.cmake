# The Debian package (cpack -G DEB, or scripts/package.sh): named and versioned as Debian
# packages are, its dependencies found by dpkg-shlibdeps, its documentation where Debian
# looks for it.
set(GLYPH_DEB_REVISION 1)
set(CPACK_PACKAGE_NAME glyphary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tallowmere)
set(CPACK_PACKAGE_CONTACT "Glyphary developers <glyphary@tallowmere.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "icon library builder and icon extractor for Windows icons")
# CPack puts the summary first and indents every line; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Glyphary shows two icon files side by side and builds icon libraries (.icl)
from the icons of Windows programs and libraries, 16-bit modules, icon files
and small bitmaps: icons are copied, moved, reordered, cleared of duplicates,
exported and printed.

Skimlet shows the icons of one file and saves one of them as an icon file or
a bitmap. glyphtool lists, builds and exports icons on the command line and
gives file managers thumbnails of Windows programs, libraries and icon files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${GLYPH_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)

if(UNIX AND NOT APPLE)
  # Debian's copyright file and the compressed changelog (gzip -9n: no name, no time stamp).
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
  add_custom_command(OUTPUT ${changelog}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${changelog}
                     COMMAND gzip -9nf ${changelog}
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${changelog}.gz ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphary)
endif()

include(CPack)
