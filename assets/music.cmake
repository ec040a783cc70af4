# Songs from scores (music/README.md): assets/music/<res>/<res>.score becomes
# <songs>/<res>/<res>.mp3 (served by the local server) and a score at the top
# bundle/song/<name>.mp3; tools/songscore writes the MIDI file, fluidsynth
# renders it with a General MIDI soundfont, sox evens the loudness and lame
# encodes it. The charts the song tables list and no hand wrote
# (charts/<res>/) are placed on the same score's events and packed by
# chartpack beside the hand-written ones.
find_program(LANEBEAT_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(LANEBEAT_PYTHON3 NAMES python3)
find_program(LANEBEAT_FLUIDSYNTH fluidsynth)
find_program(LANEBEAT_SOX sox REQUIRED)
find_program(LANEBEAT_LAME lame REQUIRED)
set(LANEBEAT_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "General MIDI soundfont the songs are rendered with")
foreach(need "LANEBEAT_PYTHON3|python3" "LANEBEAT_FLUIDSYNTH|fluidsynth")
  string(REPLACE "|" ";" need "${need}")
  list(GET need 0 var)
  list(GET need 1 package)
  if(NOT ${var})
    message(FATAL_ERROR "The songs need ${package}: install the Debian package ${package} (scripts/packages.txt lists it)")
  endif()
endforeach()
if(NOT EXISTS ${LANEBEAT_SOUNDFONT})
  message(WARNING "No General MIDI soundfont at ${LANEBEAT_SOUNDFONT}: install the Debian package timgm6mb-soundfont; "
                  "the songs will not build without it")
endif()
set(songscore ${CMAKE_SOURCE_DIR}/tools/songscore/songscore.py)
set(song_table ${CMAKE_CURRENT_SOURCE_DIR}/tables/vireo_song_client.csv)
set(papa_table ${CMAKE_CURRENT_SOURCE_DIR}/tables/vireo_papasong_client.csv)
set(render_script ${CMAKE_CURRENT_SOURCE_DIR}/music/render_song.cmake)
# The short song's rows are in tables of their own (tables/short_song/,
# served only by a local server run with --short-song): its score is
# checked against those.
set(short_song_table ${CMAKE_CURRENT_SOURCE_DIR}/tables/short_song/vireo_song_client.csv)
set(short_papa_table ${CMAKE_CURRENT_SOURCE_DIR}/tables/short_song/vireo_papasong_client.csv)
file(STRINGS ${short_song_table} short_song_rows REGEX "^[0-9]")
set(short_songs)
foreach(row IN LISTS short_song_rows)
  string(REPLACE "," ";" cells "${row}")
  list(GET cells 3 res)
  list(APPEND short_songs ${res})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${short_song_table})

file(GLOB_RECURSE music_scores CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/music/*.score)
set(music_outputs)
set(scored_songs)
foreach(src IN LISTS music_scores)
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/music ${src})
  string(REGEX REPLACE "\\.score$" "" stem ${rel})
  set(table_args)
  set(table_deps ${song_table} ${papa_table})
  if(stem MATCHES "/")
    set(out ${LANEBEAT_SONGS_DIR}/${stem}.mp3)
    get_filename_component(res ${src} NAME_WE)
    set(table_args -DRES=${res} -DSONGS=${song_table} -DPAPA=${papa_table})
    if(res IN_LIST short_songs)
      set(table_args -DRES=${res} -DSONGS=${short_song_table} -DPAPA=${short_papa_table})
      set(table_deps ${short_song_table} ${short_papa_table})
    endif()
    list(APPEND scored_songs ${res})
  else()
    set(out ${LANEBEAT_BUNDLE_DIR}/song/${stem}.mp3)
  endif()
  get_filename_component(out_dir ${out} DIRECTORY)
  string(MAKE_C_IDENTIFIER ${stem} work_name)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CMAKE_COMMAND} -DSCORE=${src} -DOUT=${out} -DWORK=${CMAKE_BINARY_DIR}/music_work/${work_name}
            -DTOOL=${songscore} -DPYTHON=${LANEBEAT_PYTHON3} -DFLUIDSYNTH=${LANEBEAT_FLUIDSYNTH}
            -DSOUNDFONT=${LANEBEAT_SOUNDFONT} -DSOX=${LANEBEAT_SOX} -DLAME=${LANEBEAT_LAME} ${table_args}
            -P ${render_script}
    DEPENDS ${src} ${render_script} ${songscore} ${table_deps}
    COMMENT "Rendering song ${stem}.mp3"
    VERBATIM)
  list(APPEND music_outputs ${out})
endforeach()
add_custom_target(lanebeat_music DEPENDS ${music_outputs})
add_dependencies(lanebeat_bundle lanebeat_music)

# The charts to place: every one the tables list for a song whose folder
# under charts/ does not hold it.
execute_process(
  COMMAND ${LANEBEAT_PYTHON3} ${songscore} plan ${CMAKE_CURRENT_SOURCE_DIR}/music --songs ${song_table}
          --papa ${papa_table} --hand ${CMAKE_CURRENT_SOURCE_DIR}/charts
  OUTPUT_VARIABLE chart_plan ERROR_VARIABLE plan_error RESULT_VARIABLE plan_rc)
if(NOT plan_rc EQUAL 0)
  message(FATAL_ERROR "songscore plan failed: ${plan_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${song_table} ${papa_table} ${songscore})
string(REPLACE "\n" ";" chart_plan "${chart_plan}")
set(placed_texts_by_res)
set(placed_chart_outputs)
foreach(entry IN LISTS chart_plan)
  if(entry STREQUAL "")
    continue()
  endif()
  separate_arguments(entry UNIX_COMMAND "${entry}")
  list(GET entry 0 res)
  list(GET entry 1 stem)
  list(GET entry 2 ext)
  if(NOT res IN_LIST scored_songs)
    message(FATAL_ERROR "The song tables list ${res}, which has no score: write music/${res}/${res}.score")
  endif()
  list(APPEND placed_${res} ${CMAKE_BINARY_DIR}/placed_charts/${res}/${stem}.${ext})
  if(NOT res IN_LIST placed_texts_by_res)
    list(APPEND placed_texts_by_res ${res})
  endif()
endforeach()
foreach(res IN LISTS placed_texts_by_res)
  set(score ${CMAKE_CURRENT_SOURCE_DIR}/music/${res}/${res}.score)
  add_custom_command(
    OUTPUT ${placed_${res}}
    COMMAND ${LANEBEAT_PYTHON3} ${songscore} charts ${score} ${CMAKE_BINARY_DIR}/placed_charts/${res} --res ${res}
            --songs ${song_table} --papa ${papa_table} --hand ${CMAKE_CURRENT_SOURCE_DIR}/charts
    DEPENDS ${score} ${songscore} ${song_table} ${papa_table}
    COMMENT "Placing the charts of ${res} on its score"
    VERBATIM)
  foreach(text IN LISTS placed_${res})
    get_filename_component(stem ${text} NAME_WE)
    if(text MATCHES "\\.papa$")
      set(out ${LANEBEAT_SONGS_DIR}/${res}/${stem}.mde)
    else()
      set(out ${LANEBEAT_SONGS_DIR}/${res}/${stem}.imd)
    endif()
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${LANEBEAT_SONGS_DIR}/${res}
      COMMAND $<TARGET_FILE:chartpack> ${text} ${out}
      DEPENDS ${text} chartpack
      COMMENT "Packing the placed chart ${stem}"
      VERBATIM)
    list(APPEND placed_chart_outputs ${out})
    if(text MATCHES "\\.papa$")
      set(zip ${LANEBEAT_SONGS_DIR}/${res}/${stem}.zip)
      add_custom_command(
        OUTPUT ${zip}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${stem}.mde
        WORKING_DIRECTORY ${LANEBEAT_SONGS_DIR}/${res}
        DEPENDS ${out}
        COMMENT "Packing the PaPa chart package ${stem}.mde"
        VERBATIM)
      list(APPEND placed_chart_outputs ${zip})
    endif()
  endforeach()
endforeach()
add_custom_target(lanebeat_placed_charts DEPENDS ${placed_chart_outputs})
add_dependencies(lanebeat_bundle lanebeat_placed_charts)
list(APPEND chart_outputs ${placed_chart_outputs})

# Every chart the tables list, hand-written or placed, against the rules
# across charts (tools/chartpack/chart_check.h: the song's length, levels
# and their density bands, every lane used, holds that blank no notes): a
# broken rule stops the build naming the chart and the note.
set(listed_chart_texts)
foreach(src IN LISTS chart_sources)
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/charts ${src})
  if(rel MATCHES "/" AND NOT rel MATCHES "^bench/")
    list(APPEND listed_chart_texts ${src})
  endif()
endforeach()
foreach(res IN LISTS placed_texts_by_res)
  list(APPEND listed_chart_texts ${placed_${res}})
endforeach()
set(chart_check_stamp ${CMAKE_BINARY_DIR}/charts_checked.stamp)
add_custom_command(
  OUTPUT ${chart_check_stamp}
  COMMAND $<TARGET_FILE:chartpack> check --stamp ${chart_check_stamp} --tables ${song_table} ${papa_table}
          --tables ${short_song_table} ${short_papa_table} ${listed_chart_texts}
  DEPENDS chartpack ${listed_chart_texts} ${song_table} ${papa_table} ${short_song_table} ${short_papa_table}
  COMMENT "Checking every listed chart against the rules across charts"
  VERBATIM)
add_custom_target(lanebeat_chart_check DEPENDS ${chart_check_stamp})
add_dependencies(lanebeat_bundle lanebeat_chart_check)
