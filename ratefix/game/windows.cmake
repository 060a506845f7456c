# The main window, the help and the game's dialogs.
set(RATEFIX_HOMEPAGE "https://www.lumo-software.example/" CACHE STRING "The maker's homepage behind the help menu and the about box")

if(TARGET ratefix_board AND TARGET ratefix_sounds AND TARGET ratefix_filelist)
  # The help stands alone: the quiz editor opens its own topic with it.
  add_library(ratefix_help STATIC
    ${CMAKE_CURRENT_LIST_DIR}/help.cpp ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp)
  target_include_directories(ratefix_help PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(ratefix_help PUBLIC platform_qt PRIVATE ${CMAKE_DL_LIBS})

  add_library(ratefix_windows STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Unit1.cpp
    ${CMAKE_CURRENT_LIST_DIR}/neuspiel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/formwelched.cpp
    ${CMAKE_CURRENT_LIST_DIR}/about.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/caption_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/maker_links.cpp)
  target_include_directories(ratefix_windows PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(ratefix_windows PRIVATE RATEFIX_HOMEPAGE="${RATEFIX_HOMEPAGE}")
  target_link_libraries(ratefix_windows PUBLIC ratefix_board ratefix_sounds ratefix_filelist ratefix_settings
    ratefix_help components platform_qt)
endif()
