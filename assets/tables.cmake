# Data tables: assets/tables/<table>.csv becomes bundle/Table/<table>.bin
# through tools/tablepack, with bundle/Table/TableIdx.xml beside them.
file(GLOB table_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/*.csv)
list(SORT table_sources)
set(table_outputs ${LANEBEAT_BUNDLE_DIR}/Table/TableIdx.xml)
foreach(src IN LISTS table_sources)
  get_filename_component(name ${src} NAME_WLE)
  list(APPEND table_outputs ${LANEBEAT_BUNDLE_DIR}/Table/${name}.bin)
endforeach()
add_custom_command(
  OUTPUT ${table_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LANEBEAT_BUNDLE_DIR}/Table
  COMMAND $<TARGET_FILE:tablepack> --out ${LANEBEAT_BUNDLE_DIR}/Table ${table_sources}
  DEPENDS ${table_sources} tablepack
  COMMENT "Packing the data tables"
  VERBATIM)
add_custom_target(lanebeat_tables DEPENDS ${table_outputs})
add_dependencies(lanebeat_bundle lanebeat_tables)
