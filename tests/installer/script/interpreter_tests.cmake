lms_add_test(script_interpreter_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/interpreter_test.cpp ${CMAKE_CURRENT_LIST_DIR}/host_bridge_test.cpp
  LIBS script_interpreter)
