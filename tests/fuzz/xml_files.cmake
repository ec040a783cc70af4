lanebeat_fuzz(xml_files ${CMAKE_CURRENT_SOURCE_DIR}/xml_files.cpp DEPS lb_data lb_ui)
