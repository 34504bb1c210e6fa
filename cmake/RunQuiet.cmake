# Runs COMMAND (a list) and fails if it exits non-zero or prints anything: some validators
# report warnings and still exit 0.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "${COMMAND} exited ${result}:\n${out}")
endif()
