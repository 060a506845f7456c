lms_add_test(ratefix_game_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_flow_test.cpp ${CMAKE_CURRENT_LIST_DIR}/game_simulation_test.cpp
  LIBS ratefix_game_core)

# The file list lives with the questions but needs the settings store, which builds here.
if(TARGET ratefix_settings)
  lms_add_test(ratefix_file_list_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_list_test.cpp
    LIBS ratefix_filelist)
endif()
