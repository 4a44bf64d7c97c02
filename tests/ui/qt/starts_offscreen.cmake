# The program itself starts and keeps running with its window open until it is closed; here it
# is stopped after a few seconds. It must not end by itself at start.
#   cmake -DPROGRAM=path/to/oxl-util -P starts_offscreen.cmake
execute_process(COMMAND ${PROGRAM} TIMEOUT 3 RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result MATCHES "timeout")
  message(FATAL_ERROR "oxl-util ended at start (${result}): ${errors}")
endif()
