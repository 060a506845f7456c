# The script's windows and controls, the folder chooser and the host window of the installer.
add_library(installer_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/bevel_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_builtins.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lmOrdnerDialog.cpp)
target_link_libraries(installer_windows PUBLIC components installer_package script_interpreter platform_qt)

add_library(installer_startup STATIC ${CMAKE_CURRENT_LIST_DIR}/UnitMain.cpp)
target_link_libraries(installer_startup PUBLIC installer_windows installer_builtins installer_package)

# The system built-ins come with their own build file, read after this one.
function(lms_link_system_builtins)
  if(TARGET installer_system)
    target_link_libraries(installer_startup PUBLIC installer_system)
    target_compile_definitions(installer_startup PRIVATE LMS_HAVE_SYSTEM_BUILTINS=1)
  endif()
endfunction()
cmake_language(DEFER CALL lms_link_system_builtins)
