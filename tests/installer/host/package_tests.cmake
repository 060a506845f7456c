lms_add_test(installer_package_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xml_test.cpp ${CMAKE_CURRENT_LIST_DIR}/uninstall_record_test.cpp
  LIBS installer_package)
