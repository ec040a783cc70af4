# Charts: assets/charts/<res>/<res>_4k_ez.chart becomes
# <songs>/<res>/<res>_4k_ez.imd through tools/chartpack (the local server
# serves it from there); a chart at the top (the tutorial's) becomes
# bundle/song/<name>.imd. Charts under charts/bench/ are for the benchmarks
# only and go to <build>/bench_charts/. PaPa charts (<name>.papa) become
# <name>.mde the same way; a song's PaPa chart is also packed alone into
# <songs>/<res>/<name>.zip, the package the game fetches before a PaPa play.
# A chart written here wins; every other chart the song tables list is
# placed on the song's score (music.cmake).
file(GLOB_RECURSE chart_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/charts/*.chart
     ${CMAKE_CURRENT_SOURCE_DIR}/charts/*.papa)
set(chart_outputs)
set(bench_chart_outputs)
foreach(src IN LISTS chart_sources)
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/charts ${src})
  string(REGEX REPLACE "\\.chart$" ".imd" rel_out ${rel})
  string(REGEX REPLACE "\\.papa$" ".mde" rel_out ${rel_out})
  if(rel MATCHES "^bench/")
    string(REGEX REPLACE "^bench/" "" rel_out ${rel_out})
    set(out ${CMAKE_BINARY_DIR}/bench_charts/${rel_out})
  elseif(rel MATCHES "/")
    set(out ${LANEBEAT_SONGS_DIR}/${rel_out})
  else()
    set(out ${LANEBEAT_BUNDLE_DIR}/song/${rel_out})
  endif()
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND $<TARGET_FILE:chartpack> ${src} ${out}
    DEPENDS ${src} chartpack
    COMMENT "Packing chart ${rel}"
    VERBATIM)
  if(rel MATCHES "^bench/")
    list(APPEND bench_chart_outputs ${out})
  else()
    list(APPEND chart_outputs ${out})
  endif()
  if(rel MATCHES "/.*\\.papa$" AND NOT rel MATCHES "^bench/")
    get_filename_component(mde_name ${out} NAME)
    string(REGEX REPLACE "\\.mde$" ".zip" zip ${out})
    add_custom_command(
      OUTPUT ${zip}
      COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${mde_name}
      WORKING_DIRECTORY ${out_dir}
      DEPENDS ${out}
      COMMENT "Packing the PaPa chart package ${mde_name}"
      VERBATIM)
    list(APPEND chart_outputs ${zip})
  endif()
endforeach()
add_custom_target(lanebeat_charts DEPENDS ${chart_outputs})
add_custom_target(lanebeat_bench_charts DEPENDS ${bench_chart_outputs})
add_dependencies(lanebeat_bundle lanebeat_charts)
