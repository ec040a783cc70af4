lanebeat_fuzz(url_handover ${CMAKE_CURRENT_SOURCE_DIR}/url_handover.cpp DEPS lb_sdk_game)
