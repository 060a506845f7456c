lms_add_test(script_syntax_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scanner_test.cpp ${CMAKE_CURRENT_LIST_DIR}/parser_test.cpp
  LIBS script_syntax)
