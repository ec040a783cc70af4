lanebeat_fuzz(sdk_picture ${CMAKE_CURRENT_SOURCE_DIR}/sdk_picture.cpp DEPS lb_sdk_game)
