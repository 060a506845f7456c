if(TARGET ratefix_board)
  lms_add_test(ratefix_board_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp ${CMAKE_CURRENT_LIST_DIR}/question_panel_test.cpp
    LIBS ratefix_board)
endif()
