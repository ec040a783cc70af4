lanebeat_fuzz(lumo_oauth_redirect ${CMAKE_CURRENT_SOURCE_DIR}/lumo_oauth_redirect.cpp DEPS lb_sdk_social1)
