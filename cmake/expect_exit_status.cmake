# Runs a command and fails unless it ends within TIMEOUT seconds with exit status EXPECTED.
#   cmake -DEXPECTED=2 -DTIMEOUT=60 "-DCOMMAND=program|argument|..." -P expect_exit_status.cmake
# The command's words are separated by "|", so that they pass through add_test whole.
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE status TIMEOUT ${TIMEOUT})
if(NOT "${status}" STREQUAL "${EXPECTED}")
    message(FATAL_ERROR "exit status \"${status}\", expected ${EXPECTED}: ${command}")
endif()
message(STATUS "exit status ${status} as expected: ${command}")
