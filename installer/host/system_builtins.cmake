# The built-ins that install: package files, folders, registry, links, programs, uninstall record.
add_library(installer_system STATIC ${CMAKE_CURRENT_LIST_DIR}/system_builtins.cpp)
target_link_libraries(installer_system
  PUBLIC installer_package script_interpreter platform_core
  PRIVATE platform_registry platform_qt)
