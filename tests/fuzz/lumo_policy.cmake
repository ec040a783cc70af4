lanebeat_fuzz(lumo_policy ${CMAKE_CURRENT_SOURCE_DIR}/lumo_policy.cpp DEPS lb_sdk_social1 lb_sdk_game)
