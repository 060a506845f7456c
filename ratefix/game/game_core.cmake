# The game flow without windows.
add_library(ratefix_game_core STATIC ${CMAKE_CURRENT_LIST_DIR}/game_flow.cpp)
target_link_libraries(ratefix_game_core PUBLIC ratefix_questions)
