add_library(script_interpreter STATIC
  ${CMAKE_CURRENT_LIST_DIR}/script_vars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/c_interpreter.cpp)
target_link_libraries(script_interpreter PUBLIC script_syntax platform_core)
