if(TARGET ratefix_windows)
  # A small help file for the help window, compiled from the fixture pages when the help
  # compiler is there.
  find_program(LMS_CHMCMD chmcmd)
  set(help_fixture_defs "")
  if(LMS_CHMCMD)
    set(help_fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/help_fixture)
    set(help_fixture_src ${CMAKE_CURRENT_LIST_DIR}/help_fixture)
    add_custom_command(OUTPUT ${help_fixture_dir}/hilfe.chm
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${help_fixture_src} ${help_fixture_dir}
      COMMAND ${LMS_CHMCMD} hilfe.hhp
      WORKING_DIRECTORY ${help_fixture_dir}
      DEPENDS ${help_fixture_src}/hilfe.hhp ${help_fixture_src}/hauptue.html
              ${help_fixture_src}/unterseite/zweite.html ${help_fixture_src}/punkt.xpm
      COMMENT "Compiling the help fixture"
      VERBATIM)
    add_custom_target(ratefix_help_fixture DEPENDS ${help_fixture_dir}/hilfe.chm)
    set(help_fixture_defs LMS_HELP_FIXTURE="${help_fixture_dir}/hilfe.chm")
  endif()

  lms_add_test(ratefix_windows_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/game_dialogs_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp ${CMAKE_CURRENT_LIST_DIR}/window_pictures_test.cpp
    LIBS ratefix_windows Qt6::Test)
  target_include_directories(ratefix_windows_tests PRIVATE ${PROJECT_SOURCE_DIR})
  # Input queued by the window system (held back by waits) needs Qt's platform interface.
  find_package(Qt6 QUIET COMPONENTS GuiPrivate)
  if(TARGET Qt6::GuiPrivate)
    target_link_libraries(ratefix_windows_tests PRIVATE Qt6::GuiPrivate)
    target_compile_definitions(ratefix_windows_tests PRIVATE LMS_HAVE_QPA)
  endif()
  if(help_fixture_defs)
    add_dependencies(ratefix_windows_tests ratefix_help_fixture)
    target_compile_definitions(ratefix_windows_tests PRIVATE ${help_fixture_defs})
  endif()
endif()
