lms_add_test(installer_builtins_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/builtin_table_test.cpp ${CMAKE_CURRENT_LIST_DIR}/pure_builtins_test.cpp
  LIBS installer_builtins)
