# Scanner and parser of the install-script language.
add_library(script_syntax STATIC
  ${CMAKE_CURRENT_LIST_DIR}/c_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/c_parser.cpp)
target_link_libraries(script_syntax PUBLIC platform_core)
