lanebeat_fuzz(image_bmp ${CMAKE_CURRENT_SOURCE_DIR}/image_bmp.cpp DEPS lb_engine)
