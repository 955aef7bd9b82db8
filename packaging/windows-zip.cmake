# The download for Windows users, made by `cpack` in the windows build
# (packaging/check-windows-zip checks it): vor2vop-VERSION-win64.zip holding
# one folder with the three programs (linked statically: nothing else to
# install), the README, the licence, each program's manual as plain text,
# and the example song.
set(VOR2VOP_ZIP_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)

# The manual pages as text, made from the built pages by the build
# machine's groff, without the overstriking a terminal would show in bold.
find_program(VOR2VOP_GROFF groff REQUIRED)
set(text_manuals)
foreach(page vor2vop vopdump vop2vor)
  set(text ${PROJECT_BINARY_DIR}/man/${page}.txt)
  add_custom_command(
    OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${VOR2VOP_GROFF} -DPAGE=${PROJECT_BINARY_DIR}/man/${page}.1 -DTEXT=${text}
            -P ${CMAKE_CURRENT_LIST_DIR}/manual-as-text.cmake
    DEPENDS manual_pages ${PROJECT_BINARY_DIR}/man/${page}.1 ${CMAKE_CURRENT_LIST_DIR}/manual-as-text.cmake
    COMMENT "Writing the manual of ${page} as text"
    VERBATIM)
  list(APPEND text_manuals ${text})
endforeach()
add_custom_target(text_manuals ALL DEPENDS ${text_manuals})

install(TARGETS vor2vop vopdump vop2vor RUNTIME DESTINATION . COMPONENT windows)
install(FILES README.md ${text_manuals} DESTINATION . COMPONENT windows)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT windows)
install(FILES ${PROJECT_BINARY_DIR}/examples/MELODY.VOR DESTINATION examples COMPONENT windows)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_FILE_NAME ${VOR2VOP_ZIP_NAME})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL windows)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
