# Writes what a program prints into a file, for build steps whose output is a file:
#   cmake -DPROGRAM=... -DARGUMENTS=... -DOUTPUT=... -P ProgramOutput.cmake
# The file appears only when the program succeeded.
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS} OUTPUT_FILE ${OUTPUT}.part RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
