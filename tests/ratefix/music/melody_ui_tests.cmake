lms_add_test(ratefix_music_staff_tests SOURCES staff_test.cpp LIBS ratefix_music_staff)
if(TARGET ratefix_music_ui)
  lms_add_test(ratefix_music_ui_tests SOURCES staff_drawing_test.cpp musikUnit_test.cpp
    LIBS ratefix_music_ui Qt6::Test)
endif()
