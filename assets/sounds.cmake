# Sound effects: every line of sounds/effects.list becomes
# bundle/song/<name>.wav, synthesised with sox.
set(effects_list ${CMAKE_CURRENT_SOURCE_DIR}/sounds/effects.list)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${effects_list})
find_program(LANEBEAT_SOX sox REQUIRED)
file(STRINGS ${effects_list} effect_lines)
set(effect_outputs)
foreach(line IN LISTS effect_lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  separate_arguments(words UNIX_COMMAND "${line}")
  list(POP_FRONT words name)
  set(out ${LANEBEAT_BUNDLE_DIR}/song/${name}.wav)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LANEBEAT_BUNDLE_DIR}/song
    COMMAND ${LANEBEAT_SOX} -n -r 22050 -c 1 -b 16 ${out} ${words}
    DEPENDS ${effects_list}
    COMMENT "Synthesising effect ${name}.wav"
    VERBATIM)
  list(APPEND effect_outputs ${out})
endforeach()
add_custom_target(lanebeat_sounds DEPENDS ${effect_outputs})
add_dependencies(lanebeat_bundle lanebeat_sounds)
