# Runs a test program of the Windows build under Wine on a system whose DPI is set, as the
# display scale of Windows sets it (Wine reads LogPixels when a program starts), then puts the
# setting back as it was. The program is told the DPI in OXL_TEST_SYSTEM_DPI.
#   cmake -DPROGRAM=path/to/tests.exe -DDPI=144 -DFILTER=gtest_filter -P at_system_dpi.cmake
set(key "HKCU\\Control Panel\\Desktop")
execute_process(COMMAND wine reg query ${key} /v LogPixels
  RESULT_VARIABLE absent OUTPUT_VARIABLE before ERROR_QUIET)
execute_process(COMMAND wine reg add ${key} /v LogPixels /t REG_DWORD /d ${DPI} /f
  RESULT_VARIABLE set_failed OUTPUT_QUIET ERROR_QUIET)
if(set_failed)
  message(FATAL_ERROR "could not set LogPixels to ${DPI}")
endif()

set(ENV{OXL_TEST_SYSTEM_DPI} ${DPI})
execute_process(COMMAND wine ${PROGRAM} --gtest_filter=${FILTER} RESULT_VARIABLE result)

if(NOT absent AND before MATCHES "REG_DWORD[ \t]+(0x[0-9a-fA-F]+)")
  math(EXPR previous "${CMAKE_MATCH_1}")
  execute_process(COMMAND wine reg add ${key} /v LogPixels /t REG_DWORD /d ${previous} /f
    OUTPUT_QUIET ERROR_QUIET)
else()
  execute_process(COMMAND wine reg delete ${key} /v LogPixels /f OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} at ${DPI} dpi: ${result}")
endif()
