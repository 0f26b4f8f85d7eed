include(GNUInstallDirs)

# Installs a manual page compressed as Debian wants it (gzip -9n: no name, no time stamp).
function(glyph_install_manpage page)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[0-9]$" section ${name})
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/man/${name})
  set(packed ${copy}.gz)
  add_custom_command(OUTPUT ${packed}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND gzip -9nf ${copy}
                     DEPENDS ${source} VERBATIM)
  add_custom_target(manpage_${name} ALL DEPENDS ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
