lanebeat_fuzz(song_chart ${CMAKE_CURRENT_SOURCE_DIR}/song_chart.cpp DEPS lb_gameplay)
