lanebeat_fuzz(wex ${CMAKE_CURRENT_SOURCE_DIR}/wex.cpp DEPS lb_sdk_push)
