lanebeat_fuzz(bsprite_container ${CMAKE_CURRENT_SOURCE_DIR}/bsprite_container.cpp DEPS lb_engine)
