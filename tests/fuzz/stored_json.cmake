lanebeat_fuzz(stored_json ${CMAKE_CURRENT_SOURCE_DIR}/stored_json.cpp DEPS lb_platform)
