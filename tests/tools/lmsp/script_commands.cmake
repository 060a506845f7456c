lms_add_test(lmsp_script_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/script_commands_test.cpp ${CMAKE_CURRENT_LIST_DIR}/script_install_test.cpp
  LIBS lmsp_script installer_package platform_registry)
