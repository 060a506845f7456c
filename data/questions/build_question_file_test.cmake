# Test of build_question_file.cmake: a source outside any commit, dated 3 February 2001, gives
# the same bytes on every build, with that day as its German version date and not today's.
#   cmake -DLMQ=<lmq> -DSOURCE=<Quizfragen.txt> -DWORK=<empty folder> -P build_question_file_test.cmake
set(ENV{SOURCE_DATE_EPOCH} "")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${SOURCE} ${WORK}/Quizfragen.txt)
execute_process(COMMAND touch -d "2001-02-03 12:00:00 UTC" ${WORK}/Quizfragen.txt)
foreach(run first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLMQ=${LMQ} -DSOURCE=${WORK}/Quizfragen.txt
    -DOUTPUT=${WORK}/${run}.lmq -P ${CMAKE_CURRENT_LIST_DIR}/build_question_file.cmake
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "building the question file failed")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.lmq ${WORK}/second.lmq
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "two builds of the same source differ")
endif()
execute_process(COMMAND ${LMQ} show ${WORK}/first.lmq OUTPUT_VARIABLE shown)
if(NOT shown MATCHES "^# Version: 03\\.02\\.2001\n")
  message(FATAL_ERROR "the version line is not the source's date in German form: ${shown}")
endif()
