# The package document, its writer and the uninstall record: cores without Qt.
add_library(installer_package STATIC
  ${CMAKE_CURRENT_LIST_DIR}/xml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uninstall_record.cpp)
target_link_libraries(installer_package PUBLIC platform_core)
