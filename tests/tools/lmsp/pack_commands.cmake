lms_add_test(lmsp_pack_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pack_commands_test.cpp
  LIBS lmsp_pack installer_package)
