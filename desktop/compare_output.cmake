# Runs the host program on one script and compares what it prints with the stored copy.
# Called by ctest with -DTILO=... -DASSETS=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=...
# The output of the run is kept in ACTUAL, so a change can be looked at (and, when it is meant,
# copied over the stored copy).
execute_process(COMMAND "${TILO}" --assets "${ASSETS}" "${SCRIPT}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(WRITE "${ACTUAL}" "${out}")
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "tilo ${SCRIPT} failed (status ${status}):\n${err}")
endif()
if(NOT EXISTS "${EXPECTED}")
  message(FATAL_ERROR "no stored output ${EXPECTED}; this run's is in ${ACTUAL}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the output of ${SCRIPT} differs from ${EXPECTED}:\n"
                      "  diff ${EXPECTED} ${ACTUAL}")
endif()
