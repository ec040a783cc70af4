lanebeat_fuzz(papa_chart ${CMAKE_CURRENT_SOURCE_DIR}/papa_chart.cpp DEPS lb_gameplay lb_chartpack)
