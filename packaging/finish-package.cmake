# Run by CPack once the installed files are staged, before the package is
# made: adds what only the Debian package carries, the machine-readable
# copyright file, the Debian changelog (gzip -9n) and lintian's overrides,
# and takes out of the programs the sections that strip leaves in (.comment,
# .note), as Debian's own packaging tools do.
set(package_version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
if(NOT CPACK_VOR2VOP_CHANGELOG_VERSION STREQUAL package_version)
  message(FATAL_ERROR "the latest entry of packaging/changelog is for ${CPACK_VOR2VOP_CHANGELOG_VERSION}, "
                      "the package is ${package_version}: add an entry for this version")
endif()
if(NOT CPACK_VOR2VOP_GZIP)
  message(FATAL_ERROR "gzip is needed to compress the Debian changelog")
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(docdir "${root}/${CPACK_VOR2VOP_DOCDIR}")
file(MAKE_DIRECTORY "${docdir}")
file(COPY_FILE "${CPACK_VOR2VOP_PACKAGING_DIR}/copyright" "${docdir}/copyright")
execute_process(COMMAND "${CPACK_VOR2VOP_GZIP}" -9nc "${CPACK_VOR2VOP_PACKAGING_DIR}/changelog"
  OUTPUT_FILE "${docdir}/changelog.Debian.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not compress packaging/changelog: ${status}")
endif()
set(overrides "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY_FILE "${CPACK_VOR2VOP_PACKAGING_DIR}/lintian-overrides" "${overrides}/${CPACK_PACKAGE_NAME}")
file(CHMOD "${docdir}/copyright" "${docdir}/changelog.Debian.gz" "${overrides}/${CPACK_PACKAGE_NAME}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

if(CPACK_VOR2VOP_STRIP)
  file(GLOB programs "${root}/${CPACK_VOR2VOP_BINDIR}/*")
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_VOR2VOP_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not strip ${program}: ${status}")
    endif()
  endforeach()
endif()
