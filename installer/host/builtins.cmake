# The built-in table of the install script and the built-ins that need no window.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(installer_builtins STATIC
  ${CMAKE_CURRENT_LIST_DIR}/builtin_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pure_builtins.cpp)
target_link_libraries(installer_builtins PUBLIC script_interpreter platform_core PRIVATE OpenSSL::Crypto)
