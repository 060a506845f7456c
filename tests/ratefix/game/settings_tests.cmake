lms_add_test(ratefix_settings_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings_store_test.cpp
  LIBS ratefix_settings)
