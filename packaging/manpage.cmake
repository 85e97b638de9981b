# Makes one gzipped manual page with help2man; run as cmake -P with HELP2MAN, GZIP,
# PROGRAM, SUMMARY, OUTPUT and, when the page has extra sections, INCLUDE.
get_filename_component(page ${OUTPUT} NAME_WE)
set(plain ${OUTPUT}.tmp)
set(extra)
if(DEFINED INCLUDE)
  set(extra --include=${INCLUDE})
endif()
execute_process(
  COMMAND ${HELP2MAN} --no-info --name=${SUMMARY} --output=${plain} ${extra} ${PROGRAM}
  RESULT_VARIABLE status
  ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  file(REMOVE ${plain})
  message(FATAL_ERROR "help2man on ${PROGRAM} failed (${status}):\n${warnings}")
endif()
execute_process(COMMAND ${GZIP} -9n -c ${plain} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
file(REMOVE ${plain})
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip of ${OUTPUT} failed")
endif()
