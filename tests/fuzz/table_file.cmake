lanebeat_fuzz(table_file ${CMAKE_CURRENT_SOURCE_DIR}/table_file.cpp DEPS lb_data)
