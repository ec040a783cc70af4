lanebeat_fuzz(answer_handlers ${CMAKE_CURRENT_SOURCE_DIR}/answer_handlers.cpp DEPS lb_bootstrap)
# The game's bundle, and the server settings the local server serves.
target_compile_definitions(fuzz_answer_handlers PRIVATE LANEBEAT_BUNDLE_DIR="${LANEBEAT_BUNDLE_DIR}"
  LANEBEAT_SERVER_SETTINGS="${CMAKE_BINARY_DIR}/server/http/config/GameCfg.xml")
add_dependencies(fuzz_answer_handlers lanebeat_bundle lanebeat_server_data)
