# vor2vop_add_fuzz_target(NAME name SOURCES file... [LIBRARIES lib...] SEEDS generator)
#
# Adds one fuzz target: SOURCES define LLVMFuzzerTestOneInput. The regression
# inputs of the target live in fuzz/regressions/NAME/. SEEDS names an
# executable target that is run as `generator NAME FOLDER` at build time and
# writes the seed corpus into FOLDER (build/fuzz-seeds/NAME).
#
# With VOR2VOP_FUZZ the target is a libFuzzer binary, build/fuzzers/NAME, which
# fuzz/run-fuzzers runs. Otherwise, when testing is on, the same sources are
# linked with a plain main that replays the regression inputs and the seeds,
# and the ordinary test run calls it as the test fuzz_replay_NAME.
set(VOR2VOP_FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)

function(vor2vop_add_fuzz_target)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SEEDS" "SOURCES;LIBRARIES")
  set(regressions ${PROJECT_SOURCE_DIR}/fuzz/regressions/${arg_NAME})
  set(seeds ${PROJECT_BINARY_DIR}/fuzz-seeds/${arg_NAME})

  add_custom_command(
    OUTPUT ${seeds}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
    COMMAND ${arg_SEEDS} ${arg_NAME} ${seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${seeds}.stamp
    DEPENDS ${arg_SEEDS}
    COMMENT "Generating the seed corpus of fuzz target ${arg_NAME}")
  add_custom_target(fuzz_seeds_${arg_NAME} ALL DEPENDS ${seeds}.stamp)
  set(folders ${regressions} ${seeds})

  if(VOR2VOP_FUZZ)
    set(target ${arg_NAME})
    add_executable(${target} ${arg_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
  elseif(BUILD_TESTING)
    set(target fuzz_${arg_NAME}_replay)
    add_executable(${target} ${arg_SOURCES} ${VOR2VOP_FUZZ_REPLAY_MAIN})
    add_test(NAME fuzz_replay_${arg_NAME} COMMAND ${target} ${folders})
    if(VOR2VOP_TEST_ENVIRONMENT)
      set_tests_properties(fuzz_replay_${arg_NAME} PROPERTIES ENVIRONMENT "${VOR2VOP_TEST_ENVIRONMENT}")
    endif()
  else()
    return()
  endif()
  # The library's objects as installed, fault points included: no seam.
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:vor2vop_fault_points>)
  target_link_libraries(${target} PRIVATE vor2vop_internal vor2vop_warnings ${arg_LIBRARIES})
  # The fuzz helpers, and the recording console and scratch folder the tests use too.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/tests/support)
endfunction()
