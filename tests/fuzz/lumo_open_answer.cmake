lanebeat_fuzz(lumo_open_answer ${CMAKE_CURRENT_SOURCE_DIR}/lumo_open_answer.cpp DEPS lb_sdk_social1)
