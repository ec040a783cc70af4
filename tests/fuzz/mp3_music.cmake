lanebeat_fuzz(mp3_music ${CMAKE_CURRENT_SOURCE_DIR}/mp3_music.cpp DEPS lb_app)
