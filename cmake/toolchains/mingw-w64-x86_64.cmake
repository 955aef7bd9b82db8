# Cross-compiling for 64-bit Windows with mingw-w64 (the posix thread flavour,
# whose C++ runtime has std::thread and std::mutex). The programs and tests
# built here run on this machine under wine, which CMake uses for the tests
# and for the tools that run during the build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VOR2VOP_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VOR2VOP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOR2VOP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VOR2VOP_MINGW_PREFIX}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VOR2VOP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine64 is not on PATH in Debian's package.
find_program(VOR2VOP_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VOR2VOP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VOR2VOP_WINE})
endif()

# Every program links its runtimes in (the C++ runtime, libgcc and the
# threads library), so that it runs with nothing installed beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Once per configure: a wine server that stays up between the runs (each
# test and build-time tool would otherwise start one, seconds apiece) and a
# prefix that exists, so the first run does not pay for creating it.
if(VOR2VOP_WINE AND NOT DEFINED ENV{VOR2VOP_WINE_READY})
  set(ENV{VOR2VOP_WINE_READY} 1)
  find_program(VOR2VOP_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(VOR2VOP_WINESERVER)
    # Its output goes to files, not pipes: the server lives on and would hold
    # a pipe open, and execute_process wait for it.
    execute_process(COMMAND ${VOR2VOP_WINESERVER} -p600 RESULT_VARIABLE ignored
      OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEDEBUG=-all ${VOR2VOP_WINE} cmd /c exit
    RESULT_VARIABLE ignored OUTPUT_FILE /dev/null ERROR_FILE /dev/null TIMEOUT 120)
endif()
