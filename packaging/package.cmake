# The Debian package: cpack -G DEB in the build folder, checked by
# packaging/check-package. It holds what the install rules install, plus
# what only the package carries (the copyright file, the Debian changelog and
# lintian's overrides), added by finish-package.cmake once CPack has staged
# the files.
set(CPACK_GENERATOR DEB)
# The package is for users of the programs: it holds only the install rules'
# "programs" component; the library and its headers come with cmake --install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};programs;/")
set(CPACK_PACKAGE_NAME vor2vop)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of VOR music modules into VOP files, and their checker")
set(CPACK_PACKAGE_DESCRIPTION
  "vor2vop reads a song of a pattern-based music editor in the VOR format\n\
(31 instruments, 128 order entries, patterns of 64 rows by 4 channels) and\n\
writes it in the VOP format, a layout made for a player: every pattern is\n\
stored packed and every block begins on a 16-byte paragraph boundary.\n\
\n\
vopdump checks a VOP file strictly against that layout, shows the song it\n\
holds (a summary, or its patterns as a tracker shows them), and compares it\n\
with the VOR song it was converted from.")
set(VOR2VOP_PACKAGE_MAINTAINER "VOR2VOP maintainers <maintainers@vor2vop.invalid>"
  CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT ${VOR2VOP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VOR2VOP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(VOR2VOP_STATIC_RUNTIME)
  # The static runtime of g++ 12 refers to arc4random, new in glibc 2.36.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36)")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 5)")
endif()

# The Debian revision comes from the latest entry of the changelog; that the
# entry is for this version is checked when the package is made.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog latest_entry LIMIT_COUNT 1)
string(REGEX REPLACE "^[^ ]+ \\(([^)]*)\\).*" "\\1" CPACK_VOR2VOP_CHANGELOG_VERSION "${latest_entry}")
string(REGEX MATCH "[^-]+$" CPACK_DEBIAN_PACKAGE_RELEASE "${CPACK_VOR2VOP_CHANGELOG_VERSION}")

find_program(GZIP_PROGRAM gzip)
set(CPACK_VOR2VOP_GZIP ${GZIP_PROGRAM})
set(CPACK_VOR2VOP_STRIP ${CMAKE_STRIP})
set(CPACK_VOR2VOP_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_VOR2VOP_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_VOR2VOP_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish-package.cmake)
include(CPack)
