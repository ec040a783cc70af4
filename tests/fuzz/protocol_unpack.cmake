lanebeat_fuzz(protocol_unpack ${CMAKE_CURRENT_SOURCE_DIR}/protocol_unpack.cpp DEPS lb_net)
