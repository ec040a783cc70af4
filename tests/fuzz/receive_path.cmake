lanebeat_fuzz(receive_path ${CMAKE_CURRENT_SOURCE_DIR}/receive_path.cpp DEPS lb_net)
