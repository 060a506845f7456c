# The board and the question panel: widgets of the main window.
if(TARGET platform_qt AND TARGET components AND TARGET ratefix_game_core)
  add_library(ratefix_board STATIC
    ${CMAKE_CURRENT_LIST_DIR}/board.h ${CMAKE_CURRENT_LIST_DIR}/board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_panel.h ${CMAKE_CURRENT_LIST_DIR}/question_panel.cpp)
  target_include_directories(ratefix_board PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(ratefix_board PUBLIC platform_qt components ratefix_game_core)
  set_target_properties(ratefix_board PROPERTIES AUTOMOC ON)
endif()
