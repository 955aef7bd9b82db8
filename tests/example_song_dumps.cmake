# Generates the example song, converts it, and runs the real vopdump on the
# result: well formed, the same song as its source, and a readable pattern.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${MAKE_SONG} ${WORK_DIR}/MELODY.VOR RESULT_VARIABLE made)
execute_process(COMMAND ${VOR2VOP} MELODY WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE converted OUTPUT_QUIET)
if(NOT made EQUAL 0 OR NOT converted EQUAL 0)
  message(FATAL_ERROR "could not make and convert the example song: ${made} ${converted}")
endif()

execute_process(COMMAND ${VOPDUMP} MELODY.VOP WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^MELODY.VOP: well formed, [0-9]+ bytes\nsong name     Paragraph Waltz\n")
  message(FATAL_ERROR "summary: status ${status}, output [${out}], errors [${err}]")
endif()

execute_process(COMMAND ${VOPDUMP} --compare MELODY.VOR MELODY.VOP WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL "MELODY.VOR and MELODY.VOP hold the same song\n")
  message(FATAL_ERROR "compare: status ${status}, output [${out}], errors [${err}]")
endif()

execute_process(COMMAND ${VOPDUMP} --pattern 0 MELODY.VOP WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "\n 00 | C-4 01 ... . .. | C-2 02  48 . .. | C-3 03  64 . .. | ... .. ... 1 06\n" first_row)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR first_row EQUAL -1)
  message(FATAL_ERROR "pattern view: status ${status}, output [${out}], errors [${err}]")
endif()
