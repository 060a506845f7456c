# The note sheet rules (no Qt), its drawing and the melody editor.
add_library(ratefix_music_staff STATIC staff.cpp)
target_include_directories(ratefix_music_staff PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(ratefix_music_staff PUBLIC ratefix_music_core)

if(TARGET platform_qt AND TARGET components)
  add_library(ratefix_music_ui STATIC staff_drawing.cpp paint_box.cpp musikUnit.cpp)
  target_link_libraries(ratefix_music_ui PUBLIC ratefix_music_staff ratefix_music_core components platform_qt)
endif()
