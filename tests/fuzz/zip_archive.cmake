lanebeat_fuzz(zip_archive ${CMAKE_CURRENT_SOURCE_DIR}/zip_archive.cpp DEPS lb_platform)
