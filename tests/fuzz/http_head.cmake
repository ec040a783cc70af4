lanebeat_fuzz(http_head ${CMAKE_CURRENT_SOURCE_DIR}/http_head.cpp DEPS lb_platform)
