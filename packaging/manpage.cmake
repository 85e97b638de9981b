# Makes one gzipped manual page with help2man from a command's --help and --version, as
# an installed copy prints them for any user (run as cmake -P with HELP2MAN, GZIP,
# PROGRAM, SUMMARY, OUTPUT, WORK and INCLUDE, the page's own sections if it exists).
#
# PROGRAM is the command copied into an installed layout, with HOME "~" and no
# XDG_DATA_HOME, so the page names the folder as a user's own, never this build's. The
# help's usage line becomes the SYNOPSIS and its "Exit status:" block the EXIT STATUS
# section; the rest is help2man's.
get_filename_component(command ${PROGRAM} NAME)
set(as_a_user ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=~)
foreach(option help version)
  execute_process(COMMAND ${as_a_user} ${PROGRAM} --${option} OUTPUT_VARIABLE ${option} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${command} --${option} failed (${status})")
  endif()
endforeach()

set(sections "")
if(EXISTS ${INCLUDE})
  file(READ ${INCLUDE} sections)
endif()
# help2man takes "Usage:" for the synopsis. The summary line above it is the page's
# NAME; it stays as the description unless the page has one of its own.
string(REPLACE "\nusage: " "\nUsage: " help "${help}")
string(FIND "${help}" "Usage: " usage_at)
string(FIND "${sections}" "[DESCRIPTION]" own_description)
if(usage_at GREATER 0 AND NOT own_description EQUAL -1)
  string(SUBSTRING "${help}" ${usage_at} -1 help)
endif()
set(exit_status "")
string(FIND "${help}" "\nExit status:\n" at)
if(NOT at EQUAL -1)
  math(EXPR after "${at} + 14")
  string(SUBSTRING "${help}" ${after} -1 block)
  string(SUBSTRING "${help}" 0 ${at} head)
  # The block runs to the next heading or the end.
  string(REGEX MATCH "\n[^ \n][^\n]*:\n" next "${block}")
  set(rest "")
  if(next)
    string(FIND "${block}" "${next}" next_at)
    string(SUBSTRING "${block}" ${next_at} -1 rest)
    string(SUBSTRING "${block}" 0 ${next_at} block)
  endif()
  set(help "${head}\n${rest}")
  # "  N  text" starts a status, deeper lines go on with it.
  string(REPLACE ";" "\\;" block "${block}")
  string(REPLACE "\n" ";" lines "${block}")
  set(exit_status "[EXIT STATUS]\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([0-9]+)  (.*)$")
      string(APPEND exit_status ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}\n")
    elseif(line MATCHES "^ +(.*)$")
      string(APPEND exit_status "${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
endif()

# help2man runs a stand-in that says what the command said.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/help.txt "${help}")
file(WRITE ${WORK}/version.txt "${version}")
file(WRITE ${WORK}/${command}
     "#!/bin/sh\ncase \"$1\" in\n  --help) cat '${WORK}/help.txt' ;;\n  --version) cat '${WORK}/version.txt' ;;\nesac\n")
file(CHMOD ${WORK}/${command} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${WORK}/sections.h2m "${exit_status}${sections}")

set(plain ${OUTPUT}.tmp)
execute_process(
  COMMAND ${HELP2MAN} --no-info --name=${SUMMARY} --output=${plain} --include=${WORK}/sections.h2m
          ${WORK}/${command}
  RESULT_VARIABLE status
  ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  file(REMOVE ${plain})
  message(FATAL_ERROR "help2man on ${command} failed (${status}):\n${warnings}")
endif()
execute_process(COMMAND ${GZIP} -9n -c ${plain} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
file(REMOVE ${plain})
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip of ${OUTPUT} failed")
endif()
