lanebeat_fuzz(image_png ${CMAKE_CURRENT_SOURCE_DIR}/image_png.cpp DEPS lb_engine)
