lanebeat_fuzz(image_pvr ${CMAKE_CURRENT_SOURCE_DIR}/image_pvr.cpp DEPS lb_engine)
