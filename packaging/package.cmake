# The Debian packages, made by one CPack run (packaging/build-package) and
# checked by packaging/check-package: vor2vop, the programs for their users
# (the install rules' "programs" component), and libvor2vop-dev, the library
# for programmers ("development": headers, static library, CMake package,
# pkg-config file). Each holds what the install rules install, plus what only
# a package carries (the copyright file and the Debian changelog), added by
# finish-package.cmake once CPack has staged the files.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs development)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME vor2vop)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvor2vop-dev)
set(CPACK_PACKAGE_NAME vor2vop)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
  "converter of VOR music modules into VOP files and back, and their checker\n\
vor2vop reads a song of a pattern-based music editor in the VOR format\n\
(31 instruments, 128 order entries, patterns of 64 rows by 4 channels) and\n\
writes it in the VOP format, a layout made for a player: every pattern is\n\
stored packed and every block begins on a 16-byte paragraph boundary.\n\
\n\
vopdump checks a VOP file strictly against that layout, shows the song it\n\
holds (a summary, or its patterns as a tracker shows them), and compares it\n\
with the VOR song it was converted from.\n\
\n\
vop2vor turns a VOP file back into a VOR song that the editor opens and that\n\
converts to the same VOP file.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "library converting VOR music modules into VOP files - development files\n\
The library under vor2vop: converting a VOR song into a VOP file, from a file\n\
or in memory, with the program's messages, atomic output and refusals; and\n\
checking, reading and comparing VOP files as vopdump does.\n\
\n\
This package holds the C++20 headers, the static library, the CMake\n\
package (find_package(vor2vop), with a helper that converts songs during a\n\
build) and the pkg-config file.")
# The first line of each description is its package's synopsis. CPack puts
# the project-wide summary before it unless that is CPack's own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
# The CMake package names the program that converts songs in a build.
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS programs)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(VOR2VOP_PACKAGE_MAINTAINER "VOR2VOP maintainers <maintainers@vor2vop.invalid>"
  CACHE STRING "Maintainer named in the Debian packages")
set(CPACK_PACKAGE_CONTACT ${VOR2VOP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VOR2VOP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(VOR2VOP_STATIC_RUNTIME)
  # The static runtime of g++ 12 refers to arc4random, new in glibc 2.36.
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libc6 (>= 2.36)")
else()
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 5)")
endif()

# The Debian revision comes from the latest entry of the changelog; that the
# entry is for this version is checked when the packages are made.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog latest_entry LIMIT_COUNT 1)
string(REGEX REPLACE "^[^ ]+ \\(([^)]*)\\).*" "\\1" CPACK_VOR2VOP_CHANGELOG_VERSION "${latest_entry}")
string(REGEX MATCH "[^-]+$" CPACK_DEBIAN_PACKAGE_RELEASE "${CPACK_VOR2VOP_CHANGELOG_VERSION}")

find_program(GZIP_PROGRAM gzip)
set(CPACK_VOR2VOP_GZIP ${GZIP_PROGRAM})
set(CPACK_VOR2VOP_STRIP ${CMAKE_STRIP})
set(CPACK_VOR2VOP_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_VOR2VOP_DATAROOTDIR ${CMAKE_INSTALL_DATAROOTDIR})
set(CPACK_VOR2VOP_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_VOR2VOP_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(CPACK_VOR2VOP_PACKAGES "programs=vor2vop;development=libvor2vop-dev")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish-package.cmake)
include(CPack)
