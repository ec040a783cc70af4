lanebeat_fuzz(update_indexes ${CMAKE_CURRENT_SOURCE_DIR}/update_indexes.cpp DEPS lb_data)
