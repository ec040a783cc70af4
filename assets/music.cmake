# Songs: assets/music/<res>/<res>.recipe becomes <songs>/<res>/<res>.mp3
# (served by the local server), a recipe at the top bundle/song/<name>.mp3,
# synthesised with sox and lame (see music/README.md).
file(GLOB_RECURSE music_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/music/*.recipe)
set(music_outputs)
foreach(src IN LISTS music_recipes)
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/music ${src})
  string(REGEX REPLACE "\\.recipe$" "" stem ${rel})
  if(stem MATCHES "/")
    set(out ${LANEBEAT_SONGS_DIR}/${stem}.mp3)
  else()
    set(out ${LANEBEAT_BUNDLE_DIR}/song/${stem}.mp3)
  endif()
  get_filename_component(out_dir ${out} DIRECTORY)
  string(MAKE_C_IDENTIFIER ${stem} work_name)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CMAKE_COMMAND} -DRECIPE=${src} -DOUT=${out}
            -DWORK=${CMAKE_BINARY_DIR}/music_work/${work_name}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/music/synth_music.cmake
    DEPENDS ${src} ${CMAKE_CURRENT_SOURCE_DIR}/music/synth_music.cmake
    COMMENT "Synthesising song ${stem}.mp3"
    VERBATIM)
  list(APPEND music_outputs ${out})
endforeach()
add_custom_target(lanebeat_music DEPENDS ${music_outputs})
add_dependencies(lanebeat_bundle lanebeat_music)
