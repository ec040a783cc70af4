lanebeat_fuzz(image_jpeg ${CMAKE_CURRENT_SOURCE_DIR}/image_jpeg.cpp DEPS lb_engine)
