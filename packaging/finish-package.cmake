# Run by CPack once the installed files are staged, before the packages are
# made: adds to each package what only a Debian package carries, the
# machine-readable copyright file and the Debian changelog (gzip -9n); takes out of the programs the sections that strip
# leaves in (.comment, .note) and strips the static libraries of their
# debugging sections, as Debian's own packaging tools do.
set(package_version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
if(NOT CPACK_VOR2VOP_CHANGELOG_VERSION STREQUAL package_version)
  message(FATAL_ERROR "the latest entry of packaging/changelog is for ${CPACK_VOR2VOP_CHANGELOG_VERSION}, "
                      "the package is ${package_version}: add an entry for this version")
endif()
if(NOT CPACK_VOR2VOP_GZIP)
  message(FATAL_ERROR "gzip is needed to compress the Debian changelog")
endif()

function(run_strip)
  execute_process(COMMAND "${CPACK_VOR2VOP_STRIP}" ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not strip: ${ARGN}: ${status}")
  endif()
endfunction()

foreach(entry IN LISTS CPACK_VOR2VOP_PACKAGES)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry 1 package)
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}")
  set(docdir "${root}/${CPACK_VOR2VOP_DATAROOTDIR}/doc/${package}")
  file(MAKE_DIRECTORY "${docdir}")
  file(COPY_FILE "${CPACK_VOR2VOP_PACKAGING_DIR}/copyright" "${docdir}/copyright")
  execute_process(COMMAND "${CPACK_VOR2VOP_GZIP}" -9nc "${CPACK_VOR2VOP_PACKAGING_DIR}/changelog"
    OUTPUT_FILE "${docdir}/changelog.Debian.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not compress packaging/changelog: ${status}")
  endif()
  file(CHMOD "${docdir}/copyright" "${docdir}/changelog.Debian.gz"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

  if(CPACK_VOR2VOP_STRIP)
    file(GLOB programs "${root}/${CPACK_VOR2VOP_BINDIR}/*")
    foreach(program IN LISTS programs)
      run_strip(--remove-section=.comment --remove-section=.note "${program}")
    endforeach()
    file(GLOB archives "${root}/${CPACK_VOR2VOP_LIBDIR}/*.a")
    foreach(archive IN LISTS archives)
      run_strip(--strip-debug --remove-section=.comment --remove-section=.note --enable-deterministic-archives
                "${archive}")
    endforeach()
  endif()
endforeach()
