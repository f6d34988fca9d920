# Lists the Windows unit tests, one CTest test each (each named windows.unit.SUITE.TEST), from
# the test program's own list under Wine, at every build of it. One run of the program
# (windows.unit) makes every result; each test reads its own from the run's report, so a
# test skipped inside the program shows as skipped and a failure names its test.
# Run with cmake -P and WINE_RUN (wine-run.sh), PROGRAM (the test program), RESULT_SCRIPT
# (unit_result.sh), REPORT (the run's XML report), OUTPUT (the CTest file to write).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${WINE_RUN} ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The Windows test program did not list its tests under Wine: ${listing}")
endif()
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*\\.)")
    set(suite ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  ([^ ]+)")
    set(name ${suite}${CMAKE_MATCH_1})
    string(APPEND tests "add_test([=[windows.unit.${name}]=] [=[${RESULT_SCRIPT}]=] [=[${REPORT}]=] [=[${name}]=])
set_tests_properties([=[windows.unit.${name}]=] PROPERTIES FIXTURES_REQUIRED windows_unit SKIP_RETURN_CODE 77 TIMEOUT 30)
")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "The Windows test program listed no tests: ${listing}")
endif()
file(WRITE ${OUTPUT}.part "${tests}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
message(STATUS "${count} Windows unit tests listed")
