# Runs the host program on a script and compares what it prints with a stored copy. Called by
# CTest with -DTILO=... -DASSETS=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=...; the output of a
# failed run is left in ACTUAL. After a wanted change, store the new output:
#     build/desktop/tilo --assets assets desktop/NAME.tilo > tests/fixtures/host/NAME.out
execute_process(COMMAND ${TILO} --assets ${ASSETS} ${SCRIPT}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
file(WRITE ${ACTUAL} "${actual}")
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "the script did not run cleanly (status ${status}):\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "the output differs from ${EXPECTED}; it is in ${ACTUAL}")
endif()
