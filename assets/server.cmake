# The local server's data tree, build/server: the readable sources of
# assets/server copied as they are, plus what is made from sources here:
# the pictures it serves over HTTP (pages of sprites/server/*.sprite drawn by
# picturegen), its archives (folders of server/zip/ packed as zip), the
# table update (table/ and tablecom/: new index and archive of the same
# version), and the song resources with their MD5 list (res/).
# scripts/play and the tests start the server with --data build/server.
set(LANEBEAT_SERVER_DIR ${CMAKE_BINARY_DIR}/server)
file(GLOB_RECURSE server_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/server/*)
file(GLOB_RECURSE server_table_sources_copied CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/*)
set(server_stamp ${CMAKE_BINARY_DIR}/server.copied.stamp)
add_custom_command(
  OUTPUT ${server_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LANEBEAT_SERVER_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/server ${LANEBEAT_SERVER_DIR}
  # The tables' sources: the server charges the prices the game shows.
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/tables ${LANEBEAT_SERVER_DIR}/tables
  COMMAND ${CMAKE_COMMAND} -E touch ${server_stamp}
  DEPENDS ${server_sources} ${server_table_sources_copied}
  COMMENT "Copying the local server's data")
set(server_outputs ${server_stamp})

# (description, page, file under build/server)
set(server_pictures
  "pictures|head|http/head/player_100x60.png"
  "pictures|item7|http/icon/item/7.png"
  "pictures|cover|http/cover/cover_1.jpg"
  "resources|item_2|http/res/icon/item/2.png"
  "resources|item_4|http/res/icon/item/4.png"
  "resources|item_70|http/res/icon/item/70.png"
  "resources|item_7|http/res/icon/item/7.png"
  "resources|item_8|http/res/icon/item/8.png"
  "resources|item_11|http/res/icon/item/11.png"
  "resources|item_16|http/res/icon/item/16.png"
  "resources|item_19|http/res/icon/item/19.png"
  "resources|item_31|http/res/icon/item/31.png"
  "resources|item_33|http/res/icon/item/33.png"
  "resources|item_36|http/res/icon/item/36.png"
  "resources|item_101|http/res/icon/item/101.png"
  "resources|item_102|http/res/icon/item/102.png"
  "resources|item_122|http/res/icon/item/122.png"
  "resources|skill_208|http/res/icon/item/208.png"
  "resources|skill_209|http/res/icon/item/209.png"
  "resources|skill_210|http/res/icon/item/210.png"
  "resources|skill_213|http/res/icon/item/213.png"
  "resources|skill_216|http/res/icon/item/216.png"
  "resources|skill_217|http/res/icon/item/217.png"
  "resources|ranking_4001|http/res/icon/ranking/4001.png"
  "resources|ranking_4002|http/res/icon/ranking/4002.png"
  "resources|ranking_4003|http/res/icon/ranking/4003.png"
  "resources|ranking_4004|http/res/icon/ranking/4004.png"
  "resources|ranking_4005|http/res/icon/ranking/4005.png"
  "resources|ranking_4006|http/res/icon/ranking/4006.png"
  "resources|lucky_1|http/res/icon/luckyturn/1.png"
  "resources|lucky_2|http/res/icon/luckyturn/2.png"
  "resources|lucky_7|http/res/icon/luckyturn/7.png"
  "resources|role_1|http/res/icon/role/1_head.png"
  "resources|role_2|http/res/icon/role/2_head.png"
  "resources|role_1_hd|http/res/icon/role/1_hd.png"
  "resources|role_1_cry|http/res/icon/role/1_cry.png"
  "resources|role_2_hd|http/res/icon/role/2_hd.png"
  "resources|role_2_cry|http/res/icon/role/2_cry.png"
  "resources|role_1_score|http/res/icon/role/1_score.png"
  "roles|role_3_hd|http/res/icon/role/3_hd.png"
  "roles|role_3_head|http/res/icon/role/3_head.png"
  "roles|role_4_hd|http/res/icon/role/4_hd.png"
  "roles|role_4_head|http/res/icon/role/4_head.png"
  "roles|role_5_hd|http/res/icon/role/5_hd.png"
  "roles|role_5_head|http/res/icon/role/5_head.png"
  "roles|role_6_hd|http/res/icon/role/6_hd.png"
  "roles|role_6_head|http/res/icon/role/6_head.png"
  "roles|role_7_hd|http/res/icon/role/7_hd.png"
  "roles|role_7_head|http/res/icon/role/7_head.png"
  "roles|role_1_hd_unopen|http/res/icon/role/1_hd_unopen.png"
  "roles|role_2_hd_unopen|http/res/icon/role/2_hd_unopen.png"
  "roles|role_3_hd_unopen|http/res/icon/role/3_hd_unopen.png"
  "roles|role_4_hd_unopen|http/res/icon/role/4_hd_unopen.png"
  "roles|role_5_hd_unopen|http/res/icon/role/5_hd_unopen.png"
  "roles|role_6_hd_unopen|http/res/icon/role/6_hd_unopen.png"
  "roles|role_7_hd_unopen|http/res/icon/role/7_hd_unopen.png"
  "honours|honor_1|http/res/icon/honor/honor_1.png"
  "honours|honor_1_gray|http/res/icon/honor/honor_1_gray.png"
  "honours|honor_2|http/res/icon/honor/honor_2.png"
  "honours|honor_2_gray|http/res/icon/honor/honor_2_gray.png"
  "honours|honor_3|http/res/icon/honor/honor_3.png"
  "honours|honor_3_gray|http/res/icon/honor/honor_3_gray.png"
  "honours|honor_4|http/res/icon/honor/honor_4.png"
  "honours|honor_4_gray|http/res/icon/honor/honor_4_gray.png"
  "honours|honor_5|http/res/icon/honor/honor_5.png"
  "honours|honor_5_gray|http/res/icon/honor/honor_5_gray.png"
  "pictures|banner|http/config/banner.jpg"
  "pictures|race_cup|http/res/race/notice_cup.png"
  "pictures|race_open|http/res/race/notice_open.jpg"
  "pictures|notice_welcome|http/notice/welcome.png"
  "pictures|notice_inner|http/res/notice/weekend.png"
  "sdk_pictures|notice_landscape|http/sdk/notice/landscape.png"
  "sdk_pictures|ad_1|http/sdk/ad/ad_1.png"
  "sdk_pictures|ad_2|http/sdk/ad/ad_2.png"
  "sdk_pictures|ad_3|http/sdk/ad/ad_3.png"
  "short_floor_pictures|title_101|http/res/shortfloor/101.jpg"
  "short_floor_pictures|title_102|http/res/shortfloor/102.jpg"
  "short_floor_pictures|title_103|http/res/shortfloor/103.jpg"
  "short_floor_pictures|title_104|http/res/shortfloor/104.jpg"
  "pack_pictures|title_starter_pack|http/res/bagsong/starter_pack/starter_pack_title_ipad.png")
# The song shop's pack titles.
list(APPEND server_pictures
  "shop_pictures|title_harbor_pack|http/res/bagsong/harbor_pack/harbor_pack_title_ipad.png"
  "shop_pictures|title_kite_pack|http/res/bagsong/kite_pack/kite_pack_title_ipad.png"
  "shop_pictures|title_rain_pack|http/res/bagsong/rain_pack/rain_pack_title_ipad.png"
  "shop_pictures|title_lantern_pack|http/res/bagsong/lantern_pack/lantern_pack_title_ipad.png"
  "shop_pictures|title_engine_pack|http/res/bagsong/engine_pack/engine_pack_title_ipad.png"
  "shop_pictures|title_drive_pack|http/res/bagsong/drive_pack/drive_pack_title_ipad.png"
  "shop_pictures|title_ferry_pack|http/res/bagsong/ferry_pack/ferry_pack_title_ipad.png"
  "shop_pictures|title_sky_pack|http/res/bagsong/sky_pack/sky_pack_title_ipad.png"
  "shop_pictures|title_market_pack|http/res/bagsong/market_pack/market_pack_title_ipad.png"
  "shop_pictures|title_river_pack|http/res/bagsong/river_pack/river_pack_title_ipad.png"
  "shop_pictures|title_orchard_pack|http/res/bagsong/orchard_pack/orchard_pack_title_ipad.png")
# The daily star tasks' icons (table 41's ids).
list(APPEND server_pictures
  "star_daily_icons|task_1|http/res/icon/stardaily/1.png"
  "star_daily_icons|task_2|http/res/icon/stardaily/2.png"
  "star_daily_icons|task_3|http/res/icon/stardaily/3.png"
  "star_daily_icons|task_4|http/res/icon/stardaily/4.png"
  "star_daily_icons|task_5|http/res/icon/stardaily/5.png"
  "star_daily_icons|task_6|http/res/icon/stardaily/6.png")
# The wheel of fortune's slot icons and its key's item icon.
foreach(icon 3001 3002 3003 3004 3005 3006 3007 3008 3009 3010)
  list(APPEND server_pictures "wheel_pictures|lucky_${icon}|http/res/icon/luckyturn/${icon}.png")
endforeach()
list(APPEND server_pictures "wheel_pictures|item_801|http/res/icon/item/801.png")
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
    DEPENDS ${src} picturegen ${server_stamp} ${art_sources}
    COMMENT "Drawing the server picture ${file}"
    VERBATIM)
  list(APPEND server_outputs ${out})
endforeach()

# Every listed song's pictures, drawn from its score by
# scripts/gen_cover_art.py into ${CMAKE_BINARY_DIR}/art/covers (the cover's
# and the PaPa backdrop's SVG and the description of the pictures made from
# them) and written where the game fetches them: the cover <res>.jpg, the
# list title <res>_title_ipad.jpg, the PaPa list's <res>_title_140_90.jpg,
# the versus exchange's <res>_cover_hd.jpg and the PaPa backdrop
# <res>_ipad.jpg. A listed song without a score, or a drawing that does not
# render, stops the build naming the file.
set(cover_tool ${CMAKE_SOURCE_DIR}/scripts/gen_cover_art.py)
set(cover_tables --songs ${song_table} --songs ${short_song_table} --papa ${papa_table} --papa ${short_papa_table})
set(cover_work ${CMAKE_BINARY_DIR}/art/covers)
execute_process(
  COMMAND ${LANEBEAT_PYTHON3} ${cover_tool} list ${cover_tables}
  OUTPUT_VARIABLE covered_songs ERROR_VARIABLE cover_error RESULT_VARIABLE cover_rc)
if(NOT cover_rc EQUAL 0)
  message(FATAL_ERROR "gen_cover_art.py list failed: ${cover_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cover_tool})
string(REPLACE "\n" ";" covered_songs "${covered_songs}")
foreach(res IN LISTS covered_songs)
  if(res STREQUAL "")
    continue()
  endif()
  set(score ${CMAKE_CURRENT_SOURCE_DIR}/music/${res}/${res}.score)
  set(score_dep)
  if(EXISTS ${score})
    set(score_dep ${score})
  endif()
  set(dir ${LANEBEAT_SERVER_DIR}/http/res/song/${res})
  set(pictures ${dir}/${res}.jpg ${dir}/${res}_title_ipad.jpg ${dir}/${res}_title_140_90.jpg ${dir}/${res}_cover_hd.jpg
               ${dir}/${res}_ipad.jpg)
  add_custom_command(
    OUTPUT ${pictures}
    BYPRODUCTS ${cover_work}/${res}.svg ${cover_work}/${res}_backdrop.svg ${cover_work}/${res}.sprite
    COMMAND ${LANEBEAT_PYTHON3} ${cover_tool} song ${res} --music ${CMAKE_CURRENT_SOURCE_DIR}/music --out ${cover_work}
            ${cover_tables}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND $<TARGET_FILE:picturegen> ${cover_work}/${res}.sprite cover ${dir}/${res}.jpg title ${dir}/${res}_title_ipad.jpg
            big ${dir}/${res}_title_140_90.jpg hd ${dir}/${res}_cover_hd.jpg ipad ${dir}/${res}_ipad.jpg
    DEPENDS ${score_dep} ${cover_tool} ${songscore} ${song_table} ${short_song_table} ${papa_table} ${short_papa_table}
            picturegen ${server_stamp}
    COMMENT "Drawing the pictures of ${res} from its score"
    VERBATIM)
  list(APPEND server_outputs ${pictures})
endforeach()

# The MD5 digests of the pictures that the SDK server's notice and ad
# answers (sdk_notices.json, sdk_ads.json) name by "@MD5:<path>@".
set(sdk_picture_files sdk/notice/landscape.png sdk/ad/ad_1.png sdk/ad/ad_2.png sdk/ad/ad_3.png)
set(sdk_picture_outputs "")
foreach(rel IN LISTS sdk_picture_files)
  list(APPEND sdk_picture_outputs ${LANEBEAT_SERVER_DIR}/http/${rel})
endforeach()
set(sdk_md5_list ${LANEBEAT_SERVER_DIR}/sdk_pictures.md5)
add_custom_command(
  OUTPUT ${sdk_md5_list}
  COMMAND ${CMAKE_COMMAND} -DROOT=${LANEBEAT_SERVER_DIR}/http -DOUT=${sdk_md5_list} "-DFILES=${sdk_picture_files}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/server_scripts/sdk_md5.cmake
  DEPENDS ${sdk_picture_outputs} ${CMAKE_CURRENT_SOURCE_DIR}/server_scripts/sdk_md5.cmake
  COMMENT "Listing the MD5 digests of the SDK's notice and ad pictures"
  VERBATIM)
list(APPEND server_outputs ${sdk_md5_list})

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

# The table update: the packed tables, the game information file and their
# index, of this version, and the common side's index of the same version
# (it carries no tables).
set(LANEBEAT_SERVER_TABLE_VERSION 1)
set(LANEBEAT_SERVER_MD5_VERSION 1)
set(table_work ${CMAKE_BINARY_DIR}/server_work/table)
file(GLOB server_table_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/*.csv)
list(SORT server_table_sources)
set(server_table_zip ${LANEBEAT_SERVER_DIR}/http/table/Table.zip)
add_custom_command(
  OUTPUT ${server_table_zip} ${LANEBEAT_SERVER_DIR}/http/table/TableIdxNew.xml
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${table_work}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${table_work} ${LANEBEAT_SERVER_DIR}/http/table
  COMMAND $<TARGET_FILE:tablepack> --out ${table_work} --version ${LANEBEAT_SERVER_TABLE_VERSION}
          --with ${CMAKE_CURRENT_SOURCE_DIR}/tables/GameInfo.xml ${server_table_sources}
  COMMAND ${CMAKE_COMMAND} -E chdir ${table_work} ${CMAKE_COMMAND} -E tar cf ${server_table_zip} --format=zip .
  COMMAND ${CMAKE_COMMAND} -E copy ${table_work}/TableIdx.xml ${LANEBEAT_SERVER_DIR}/http/table/TableIdxNew.xml
  DEPENDS ${server_table_sources} ${CMAKE_CURRENT_SOURCE_DIR}/tables/GameInfo.xml tablepack ${server_stamp}
  COMMENT "Packing the local server's table update"
  VERBATIM)
# The same update with the short song's rows after every table's own, which
# a server run with --short-song serves instead (server/short_song/).
set(short_table_work ${CMAKE_BINARY_DIR}/server_work/short_table)
set(short_table_dir ${LANEBEAT_SERVER_DIR}/short_song/http/table)
file(GLOB short_table_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/short_song/*.csv)
add_custom_command(
  OUTPUT ${short_table_dir}/Table.zip ${short_table_dir}/TableIdxNew.xml
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${short_table_work}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${short_table_work} ${short_table_dir}
  COMMAND $<TARGET_FILE:tablepack> --out ${short_table_work} --version ${LANEBEAT_SERVER_TABLE_VERSION}
          --with ${CMAKE_CURRENT_SOURCE_DIR}/tables/GameInfo.xml --more ${CMAKE_CURRENT_SOURCE_DIR}/tables/short_song
          ${server_table_sources}
  COMMAND ${CMAKE_COMMAND} -E chdir ${short_table_work} ${CMAKE_COMMAND} -E tar cf ${short_table_dir}/Table.zip
          --format=zip .
  COMMAND ${CMAKE_COMMAND} -E copy ${short_table_work}/TableIdx.xml ${short_table_dir}/TableIdxNew.xml
  DEPENDS ${server_table_sources} ${short_table_sources} ${CMAKE_CURRENT_SOURCE_DIR}/tables/GameInfo.xml tablepack
          ${server_stamp}
  COMMENT "Packing the local server's table update with the short song"
  VERBATIM)
list(APPEND server_outputs ${short_table_dir}/Table.zip)
set(com_work ${CMAKE_BINARY_DIR}/server_work/tablecom)
file(MAKE_DIRECTORY ${com_work})
file(WRITE ${com_work}/TableComIdx.xml.in
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TableCfg_Tab>\n  <TableCfg>\n    <ver>${LANEBEAT_SERVER_TABLE_VERSION}</ver>\n  </TableCfg>\n</TableCfg_Tab>\n")
set(server_com_zip ${LANEBEAT_SERVER_DIR}/http/tablecom/TableComBin.zip)
add_custom_command(
  OUTPUT ${server_com_zip} ${LANEBEAT_SERVER_DIR}/http/tablecom/TableComIdxNew.xml
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LANEBEAT_SERVER_DIR}/http/tablecom
  COMMAND ${CMAKE_COMMAND} -E copy ${com_work}/TableComIdx.xml.in ${com_work}/TableComIdx.xml
  COMMAND ${CMAKE_COMMAND} -E chdir ${com_work} ${CMAKE_COMMAND} -E tar cf ${server_com_zip} --format=zip
          TableComIdx.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${com_work}/TableComIdx.xml
          ${LANEBEAT_SERVER_DIR}/http/tablecom/TableComIdxNew.xml
  DEPENDS ${com_work}/TableComIdx.xml.in ${server_stamp}
  COMMENT "Packing the local server's common table update"
  VERBATIM)
list(APPEND server_outputs ${server_table_zip} ${server_com_zip})

# The song resources (HttpSongResPath "res/"): the MD5 list at its root,
# the songs built under <songs>/<name>/, as the game composes their
# addresses (resource address + "song/" + name + "/" + file).
set(md5_work ${CMAKE_BINARY_DIR}/server_work/md5)
set(server_md5_zip ${LANEBEAT_SERVER_DIR}/http/res/MD5List.zip)
add_custom_command(
  OUTPUT ${server_md5_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${md5_work} ${LANEBEAT_SERVER_DIR}/http/res/song
  COMMAND ${CMAKE_COMMAND} -DSONGS=${LANEBEAT_SONGS_DIR} -DOUT=${md5_work}/MD5List.xml
          -DVERSION=${LANEBEAT_SERVER_MD5_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/server_scripts/md5list.cmake
  COMMAND ${CMAKE_COMMAND} -E chdir ${md5_work} ${CMAKE_COMMAND} -E tar cf ${server_md5_zip} --format=zip
          MD5List.xml
  COMMAND ${CMAKE_COMMAND} -DFROM=${LANEBEAT_SONGS_DIR} -DTO=${LANEBEAT_SERVER_DIR}/http/res/song
          -P ${CMAKE_CURRENT_SOURCE_DIR}/server_scripts/copy_songs.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/server_scripts/md5list.cmake
          ${CMAKE_CURRENT_SOURCE_DIR}/server_scripts/copy_songs.cmake ${server_stamp} ${music_outputs}
          ${chart_outputs}
  COMMENT "Listing the local server's songs and their MD5 digests"
  VERBATIM)
list(APPEND server_outputs ${server_md5_zip})

add_custom_target(lanebeat_server_data ALL DEPENDS ${server_outputs})
if(TARGET localserver)
  add_dependencies(localserver lanebeat_server_data)
endif()
