lanebeat_fuzz(image_dds ${CMAKE_CURRENT_SOURCE_DIR}/image_dds.cpp DEPS lb_engine)
