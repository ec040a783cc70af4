lanebeat_fuzz(lumo_reply ${CMAKE_CURRENT_SOURCE_DIR}/lumo_reply.cpp DEPS lb_sdk_social1)
