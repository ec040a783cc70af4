lanebeat_fuzz(push_input ${CMAKE_CURRENT_SOURCE_DIR}/push_input.cpp DEPS lb_sdk_push)
