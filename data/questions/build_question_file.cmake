# Writes the default question file from its source with a fixed date in its version line, so the
# same source gives the same bytes on any day: SOURCE_DATE_EPOCH when it is set, else the date of
# the source's last commit (outside a git checkout: the source file's own time).
#   cmake -DLMQ=<lmq> -DSOURCE=<Quizfragen.txt> -DOUTPUT=<Quizfragen.lmq> -P build_question_file.cmake
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  get_filename_component(source_dir "${SOURCE}" DIRECTORY)
  execute_process(COMMAND git log -1 --format=%ct -- "${SOURCE}"
    WORKING_DIRECTORY "${source_dir}"
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP "${SOURCE}" epoch "%s" UTC)
  endif()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${LMQ} encode ${SOURCE} ${OUTPUT} --maker
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lmq encode ${SOURCE} failed")
endif()
