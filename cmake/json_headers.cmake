# nlohmann-json, the header-only library vopdump writes its JSON with, as the
# target vor2vop_json_headers. A native build takes the library's own CMake
# package as it is. A cross build finds its packages in the target's root
# only, where Debian's package is not, and the package's include folder is
# the build machine's /usr/include, which must never reach a cross compiler:
# there the package is found on the build machine (the headers are the same
# for every target) and only its header folder is handed on, linked into a
# folder of the build tree that holds nothing else.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.10 CONFIG REQUIRED)
  add_library(vor2vop_json_headers INTERFACE)
  target_link_libraries(vor2vop_json_headers INTERFACE nlohmann_json::nlohmann_json)
  return()
endif()

find_package(nlohmann_json 3.10 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_target_property(vor2vop_json_dirs nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
find_path(VOR2VOP_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS ${vor2vop_json_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VOR2VOP_JSON_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann_json's package names no folder with nlohmann/json.hpp: ${vor2vop_json_dirs}")
endif()
set(vor2vop_json_folder ${PROJECT_BINARY_DIR}/json-headers)
file(MAKE_DIRECTORY ${vor2vop_json_folder})
file(CREATE_LINK ${VOR2VOP_JSON_INCLUDE_DIR}/nlohmann ${vor2vop_json_folder}/nlohmann SYMBOLIC COPY_ON_ERROR)
add_library(vor2vop_json_headers INTERFACE)
target_include_directories(vor2vop_json_headers SYSTEM INTERFACE ${vor2vop_json_folder})
