# Sprite art: assets/sprites/bundle/<folder>/<Name>.sprite becomes
# bundle/<folder>/<Name>.bsprite and its PNG pages through tools/spritepack;
# the sprite resource list goes to bundle/data/config/SpriteConfig.xml.
file(GLOB_RECURSE sprite_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sprites/bundle/*.sprite)
set(sprite_outputs)
foreach(src IN LISTS sprite_sources)
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/sprites/bundle ${src})
  string(REGEX REPLACE "\\.sprite$" ".bsprite" rel_out ${rel})
  set(out ${LANEBEAT_BUNDLE_DIR}/${rel_out})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND $<TARGET_FILE:spritepack> ${src} ${out_dir}
    DEPENDS ${src} spritepack ${art_sources}
    COMMENT "Packing sprites ${rel}"
    VERBATIM)
  list(APPEND sprite_outputs ${out})
endforeach()
# Pictures: assets/sprites/bundle/<folder>/<name>.pictures gives one PNG or
# JPEG file per page in bundle/<folder>/ (no container); a stamp stands for
# the pages, whose names only the description knows.
file(GLOB_RECURSE picture_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sprites/bundle/*.pictures)
foreach(src IN LISTS picture_sources)
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/sprites/bundle ${src})
  get_filename_component(rel_dir ${rel} DIRECTORY)
  set(out_dir ${LANEBEAT_BUNDLE_DIR}/${rel_dir})
  string(MAKE_C_IDENTIFIER ${rel} stamp_name)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${stamp_name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND $<TARGET_FILE:spritepack> --pictures ${src} ${out_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${src} spritepack ${art_sources}
    COMMENT "Drawing pictures ${rel}"
    VERBATIM)
  list(APPEND sprite_outputs ${stamp})
endforeach()
# The launch picture also as it is drawn (Default.rgba): the first frame
# maps it instead of decoding the PNG.
set(launch_raw ${LANEBEAT_BUNDLE_DIR}/Default.rgba)
add_custom_command(
  OUTPUT ${launch_raw}
  COMMAND $<TARGET_FILE:rawpicture> ${LANEBEAT_BUNDLE_DIR}/Default.png ${launch_raw}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/launch_pictures.stamp rawpicture
  COMMENT "Writing the launch picture as raw pixels"
  VERBATIM)
list(APPEND sprite_outputs ${launch_raw})
set(sprite_config ${LANEBEAT_BUNDLE_DIR}/data/config/SpriteConfig.xml)
add_custom_command(
  OUTPUT ${sprite_config}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/sprites/SpriteConfig.xml ${sprite_config}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sprites/SpriteConfig.xml
  COMMENT "Copying the sprite resource list"
  VERBATIM)
add_custom_target(lanebeat_sprites DEPENDS ${sprite_outputs} ${sprite_config})
add_dependencies(lanebeat_bundle lanebeat_sprites)
