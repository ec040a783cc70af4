# The local server's data tree, build/server: the readable sources of
# assets/server copied as they are, plus what is made from sources here:
# the pictures it serves over HTTP (pages of sprites/server/*.sprite drawn by
# picturegen) and its archives (folders of server/zip/ packed as zip).
# scripts/play and the tests start the server with --data build/server.
set(LANEBEAT_SERVER_DIR ${CMAKE_BINARY_DIR}/server)
file(GLOB_RECURSE server_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/server/*)
set(server_stamp ${CMAKE_BINARY_DIR}/server.copied.stamp)
add_custom_command(
  OUTPUT ${server_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LANEBEAT_SERVER_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/server ${LANEBEAT_SERVER_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${server_stamp}
  DEPENDS ${server_sources}
  COMMENT "Copying the local server's data")
set(server_outputs ${server_stamp})

# (description, page, file under build/server)
set(server_pictures
  "pictures|head|http/head/player_100x60.png"
  "pictures|item7|http/icon/item/7.png"
  "pictures|cover|http/cover/cover_1.jpg")
foreach(entry IN LISTS server_pictures)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 description)
  list(GET parts 1 page)
  list(GET parts 2 file)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/sprites/server/${description}.sprite)
  set(out ${LANEBEAT_SERVER_DIR}/${file})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND $<TARGET_FILE:picturegen> ${src} ${page} ${out}
    DEPENDS ${src} picturegen ${server_stamp}
    COMMENT "Drawing the server picture ${file}"
    VERBATIM)
  list(APPEND server_outputs ${out})
endforeach()

# Every folder server/zip/<name> becomes http/files/<name>.zip.
file(GLOB server_zips RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/server/zip CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/server/zip/*)
foreach(name IN LISTS server_zips)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/server/zip/${name})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  file(GLOB_RECURSE zip_files RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*)
  set(out ${LANEBEAT_SERVER_DIR}/http/files/${name}.zip)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LANEBEAT_SERVER_DIR}/http/files
    COMMAND ${CMAKE_COMMAND} -E tar cf ${out} --format=zip ${zip_files}
    WORKING_DIRECTORY ${dir}
    DEPENDS ${server_stamp}
    COMMENT "Packing the server archive ${name}.zip"
    VERBATIM)
  list(APPEND server_outputs ${out})
endforeach()

add_custom_target(lanebeat_server_data DEPENDS ${server_outputs})
add_dependencies(lanebeat_bundle lanebeat_server_data)
if(TARGET localserver)
  add_dependencies(localserver lanebeat_server_data)
endif()
