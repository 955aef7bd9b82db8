# The real vopdump writing into a full device: every mode, the short usage
# text and the long report of every pattern alike, ends with status 1 and one
# diagnostic naming standard output and the system's reason.
if(NOT EXISTS /dev/full)
  message(STATUS "no /dev/full on this system; nothing to check")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${MAKE_SONG} ${WORK_DIR}/MELODY.VOR RESULT_VARIABLE made TIMEOUT 20)
execute_process(COMMAND ${VOR2VOP} MELODY WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE converted OUTPUT_QUIET TIMEOUT 20)
if(NOT made EQUAL 0 OR NOT converted EQUAL 0)
  message(FATAL_ERROR "could not make and convert the example song: ${made} ${converted}")
endif()

set(usage)
set(summary MELODY.VOP)
set(every_pattern --patterns MELODY.VOP)
set(comparison --compare MELODY.VOR MELODY.VOP)
set(help --help)
foreach(run usage summary every_pattern comparison help)
  execute_process(COMMAND ${VOPDUMP} ${${run}} WORKING_DIRECTORY ${WORK_DIR} OUTPUT_FILE /dev/full
    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 20)
  if(NOT status EQUAL 1 OR NOT err STREQUAL "vopdump: standard output: write error: No space left on device\n")
    message(FATAL_ERROR "${run} into a full device: status ${status}, errors [${err}]")
  endif()
endforeach()
