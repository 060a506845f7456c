lms_add_test(installer_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/unit_main_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/window_builtins_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lm_ordner_dialog_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/installer_render_test.cpp
  LIBS installer_startup Qt6::Test)
if(TARGET installer_system)
  target_compile_definitions(installer_window_tests PRIVATE LMS_HAVE_SYSTEM_BUILTINS=1)
endif()
