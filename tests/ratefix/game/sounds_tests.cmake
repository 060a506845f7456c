if(TARGET ratefix_sounds)
  lms_add_test(ratefix_sounds_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/sounds_test.cpp LIBS ratefix_sounds)
endif()
