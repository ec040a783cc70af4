lanebeat_fuzz(nr_board ${CMAKE_CURRENT_SOURCE_DIR}/nr_board.cpp DEPS lb_sdk_social2)
