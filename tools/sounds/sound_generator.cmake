# The generator of the game's sound effects; included by every folder that needs it.
include_guard(GLOBAL)
add_executable(sound_generator
  ${CMAKE_CURRENT_LIST_DIR}/generate_sounds.cpp ${CMAKE_CURRENT_LIST_DIR}/sound_design.cpp)
target_include_directories(sound_generator PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sound_generator PRIVATE platform_audio)
# A build tool, not part of what is installed beside the game.
set_target_properties(sound_generator PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/build-tools)
