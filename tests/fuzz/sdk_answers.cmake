lanebeat_fuzz(sdk_answers ${CMAKE_CURRENT_SOURCE_DIR}/sdk_answers.cpp DEPS lb_sdk_game)
