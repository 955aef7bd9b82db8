# cmake -DGROFF=... -DPAGE=page.1 -DTEXT=page.txt -P manual-as-text.cmake:
# a manual page as plain UTF-8 text, 80 columns.
execute_process(COMMAND ${GROFF} -man -Tutf8 -rLL=78n -P-c -P-b -P-u ${PAGE}
  OUTPUT_FILE ${TEXT} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff failed on ${PAGE}: ${err}")
endif()
