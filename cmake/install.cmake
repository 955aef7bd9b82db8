# Install rules. For users (component "programs", the Debian package
# vor2vop): the programs, their manual pages, the README and the example
# song. For programmers (component "development", the Debian package
# libvor2vop-dev): the one library with its headers, a CMake package
# (find_package(vor2vop CONFIG): vor2vop::vor2vop, and vor2vop::vopfile as a
# second name for it) with the helper that converts songs in a consumer's
# build, and a pkg-config file. And the licence.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VOR2VOP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vor2vop)

install(TARGETS vor2vop vopdump vop2vor EXPORT vor2vop_targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(TARGETS vor2vop_library vor2vop_vopfile EXPORT vor2vop_targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development NAMELINK_COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/vor2vop
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development FILES_MATCHING PATTERN "*.hpp")
install(FILES ${PROJECT_BINARY_DIR}/include/vor2vop/version.hpp ${PROJECT_BINARY_DIR}/include/vor2vop/export.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vor2vop COMPONENT development)
install(EXPORT vor2vop_targets NAMESPACE vor2vop:: FILE vor2vopTargets.cmake
  DESTINATION ${VOR2VOP_CMAKE_DIR} COMPONENT development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vor2vopConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vor2vopConfig.cmake INSTALL_DESTINATION ${VOR2VOP_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vor2vopConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vor2vopConfig.cmake ${PROJECT_BINARY_DIR}/vor2vopConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/vor2vop_convert_songs.cmake
  DESTINATION ${VOR2VOP_CMAKE_DIR} COMPONENT development)

# pkg-config: paths relative to where the file itself lies, so that the file
# is right for whatever prefix the install is made under.
file(RELATIVE_PATH VOR2VOP_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VOR2VOP_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(VOR2VOP_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VOR2VOP_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(VOR2VOP_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vor2vop.pc.in ${PROJECT_BINARY_DIR}/vor2vop.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vor2vop.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
# The licence beside the documentation. The Debian packages carry the same
# terms in their copyright files instead, so it is a component of its own.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
install(FILES ${PROJECT_BINARY_DIR}/examples/MELODY.VOR DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  COMPONENT programs)

if(WIN32)
  include(${PROJECT_SOURCE_DIR}/packaging/windows-zip.cmake)
else()
  include(${PROJECT_SOURCE_DIR}/packaging/package.cmake)
endif()
