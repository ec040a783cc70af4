lanebeat_fuzz(page_html ${CMAKE_CURRENT_SOURCE_DIR}/page_html.cpp DEPS lb_platform)
