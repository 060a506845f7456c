lms_add_test(installer_system_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/system_builtins_test.cpp
  LIBS installer_system installer_builtins installer_package platform_registry platform_qt)
