# Instrumented builds. VOR2VOP_SANITIZE builds everything with AddressSanitizer
# (LeakSanitizer included) and UndefinedBehaviorSanitizer, every report fatal,
# and with the standard library's own bounds checks. VOR2VOP_FUZZ builds the
# same way for libFuzzer, adding coverage instrumentation (clang only).
option(VOR2VOP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VOR2VOP_FUZZ "Build the libFuzzer targets in fuzz/ (clang)" OFF)

set(vor2vop_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(VOR2VOP_SANITIZE OR VOR2VOP_FUZZ)
  add_compile_options(${vor2vop_sanitizer_flags})
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VOR2VOP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VOR2VOP_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Coverage feedback for the library too, not only for the fuzz targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# What every test process gets in an instrumented build: leaks are errors.
# (Undefined behaviour is fatal through -fno-sanitize-recover=all.) One
# variable only, since a list does not pass whole through test discovery.
set(VOR2VOP_TEST_ENVIRONMENT "")
if(VOR2VOP_SANITIZE OR VOR2VOP_FUZZ)
  set(VOR2VOP_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1")
endif()
