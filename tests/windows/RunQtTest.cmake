# Runs a QtTest program built for Windows under Wine and shows its log: there QtTest's log reaches
# the terminal only through a file.
#   cmake -DWINE=... -DTEST=... -DLOG=... [-DFUNCTIONS=a,b] -P RunQtTest.cmake
# FUNCTIONS names the test functions to run, all of them when it is not given.
string(REPLACE "," ";" FUNCTIONS "${FUNCTIONS}")
file(REMOVE ${LOG})
execute_process(COMMAND ${WINE} ${TEST} ${FUNCTIONS} -o ${LOG},txt RESULT_VARIABLE result)
if(EXISTS ${LOG})
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${LOG})
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST} ended with ${result}")
endif()
