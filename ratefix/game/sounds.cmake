# The game's sound effects, generated at build time by tools/sounds and compiled in as byte arrays.
if(TARGET platform_audio)
  include(${PROJECT_SOURCE_DIR}/tools/sounds/sound_generator.cmake)
  set(ratefix_sounds_out ${CMAKE_CURRENT_BINARY_DIR}/sounds)
  add_custom_command(
    OUTPUT ${ratefix_sounds_out}/wave_resources.cpp
    BYPRODUCTS ${ratefix_sounds_out}/xxba.wav ${ratefix_sounds_out}/xxbb.wav ${ratefix_sounds_out}/xxbc.wav
               ${ratefix_sounds_out}/xxbd.wav ${ratefix_sounds_out}/xxbe.wav
    COMMAND sound_generator ${ratefix_sounds_out}
    DEPENDS sound_generator
    COMMENT "Synthesising the game's sound effects")
  add_library(ratefix_sounds STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sounds.cpp
    ${ratefix_sounds_out}/wave_resources.cpp)
  target_include_directories(ratefix_sounds PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(ratefix_sounds PUBLIC platform_audio platform_core)
endif()
