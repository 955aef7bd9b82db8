# Run at build time by a command of man/CMakeLists.txt (the variables in the
# file VOR2VOP_PAGES_SETTINGS), and by its install rules: fills in each page's @VERSION@, @DATE@ and @DOCDIR@ (the
# documentation folder; relative to the prefix being installed to, or
# absolute) into VOR2VOP_PAGES_OUTPUT_DIR, then compresses it when
# VOR2VOP_PAGES_GZIP names gzip.
if(VOR2VOP_PAGES_SETTINGS)
  include("${VOR2VOP_PAGES_SETTINGS}")
endif()
set(DOCDIR "${VOR2VOP_PAGES_DOCDIR}")
if(NOT IS_ABSOLUTE "${DOCDIR}")
  set(DOCDIR "${CMAKE_INSTALL_PREFIX}/${DOCDIR}")
endif()
set(VERSION "${VOR2VOP_PAGES_VERSION}")
set(DATE "${VOR2VOP_PAGES_DATE}")
string(REPLACE "," ";" pages "${VOR2VOP_PAGES}")
foreach(page IN LISTS pages)
  set(made "${VOR2VOP_PAGES_OUTPUT_DIR}/${page}")
  configure_file("${VOR2VOP_PAGES_SOURCE_DIR}/${page}.in" "${made}" @ONLY)
  if(VOR2VOP_PAGES_GZIP)
    execute_process(COMMAND "${VOR2VOP_PAGES_GZIP}" -9nc "${made}" OUTPUT_FILE "${made}.gz" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not compress the manual page ${made}: ${status}")
    endif()
  endif()
endforeach()
