# Run by the install rules of man/CMakeLists.txt, which set the VOR2VOP_PAGES
# variables: fills in each page's @VERSION@, @DATE@ and @DOCDIR@ (the
# documentation folder under the prefix being installed to) into the build
# folder, then compresses it when gzip was found.
set(DOCDIR "${VOR2VOP_PAGES_DOCDIR}")
if(NOT IS_ABSOLUTE "${DOCDIR}")
  set(DOCDIR "${CMAKE_INSTALL_PREFIX}/${DOCDIR}")
endif()
set(VERSION "${VOR2VOP_PAGES_VERSION}")
set(DATE "${VOR2VOP_PAGES_DATE}")
foreach(page IN LISTS VOR2VOP_PAGES)
  set(made "${VOR2VOP_PAGES_BINARY_DIR}/${page}")
  configure_file("${VOR2VOP_PAGES_SOURCE_DIR}/${page}.in" "${made}" @ONLY)
  if(VOR2VOP_PAGES_GZIP)
    execute_process(COMMAND "${VOR2VOP_PAGES_GZIP}" -9nc "${made}" OUTPUT_FILE "${made}.gz" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not compress the manual page ${made}: ${status}")
    endif()
  endif()
endforeach()
