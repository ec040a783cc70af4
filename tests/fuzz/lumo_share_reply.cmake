lanebeat_fuzz(lumo_share_reply ${CMAKE_CURRENT_SOURCE_DIR}/lumo_share_reply.cpp DEPS lb_sdk_social1)
