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
  "resources|cover_first_light|http/res/song/first_light/first_light.jpg"
  "resources|title_first_light|http/res/song/first_light/first_light_title_ipad.jpg"
  "resources|big_first_light|http/res/song/first_light/first_light_title_140_90.jpg"
  "resources|cover_night_lanes|http/res/song/night_lanes/night_lanes.jpg"
  "resources|title_night_lanes|http/res/song/night_lanes/night_lanes_title_ipad.jpg"
  "resources|big_night_lanes|http/res/song/night_lanes/night_lanes_title_140_90.jpg"
  "resources|ipad_first_light|http/res/song/first_light/first_light_ipad.jpg"
  "resources|ipad_night_lanes|http/res/song/night_lanes/night_lanes_ipad.jpg"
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
  "song_pictures|cover_long_road|http/res/song/long_road/long_road.jpg"
  "song_pictures|title_long_road|http/res/song/long_road/long_road_title_ipad.jpg"
  "song_pictures|cover_ember_trail|http/res/song/ember_trail/ember_trail.jpg"
  "song_pictures|title_ember_trail|http/res/song/ember_trail/ember_trail_title_ipad.jpg"
  "song_pictures|cover_tide_gift|http/res/song/tide_gift/tide_gift.jpg"
  "song_pictures|title_tide_gift|http/res/song/tide_gift/tide_gift_title_ipad.jpg"
  "song_pictures|cover_shop_window|http/res/song/shop_window/shop_window.jpg"
  "song_pictures|title_shop_window|http/res/song/shop_window/shop_window_title_ipad.jpg"
  "song_pictures|cover_silver_member|http/res/song/silver_member/silver_member.jpg"
  "song_pictures|title_silver_member|http/res/song/silver_member/silver_member_title_ipad.jpg"
  "song_pictures|cover_gold_noble|http/res/song/gold_noble/gold_noble.jpg"
  "song_pictures|title_gold_noble|http/res/song/gold_noble/gold_noble_title_ipad.jpg"
  "song_pictures|cover_open_weekend|http/res/song/open_weekend/open_weekend.jpg"
  "song_pictures|title_open_weekend|http/res/song/open_weekend/open_weekend_title_ipad.jpg"
  "song_pictures|cover_festival_beat|http/res/song/festival_beat/festival_beat.jpg"
  "song_pictures|title_festival_beat|http/res/song/festival_beat/festival_beat_title_ipad.jpg"
  "song_pictures|cover_hd_ember_trail|http/res/song/ember_trail/ember_trail_cover_hd.jpg"
  "song_pictures|cover_hd_tide_gift|http/res/song/tide_gift/tide_gift_cover_hd.jpg"
  "song_pictures|cover_hd_first_light|http/res/song/first_light/first_light_cover_hd.jpg"
  "song_pictures|cover_short_run|http/res/song/short_run/short_run.jpg"
  "song_pictures|title_short_run|http/res/song/short_run/short_run_title_ipad.jpg"
  "song_pictures|big_short_run|http/res/song/short_run/short_run_title_140_90.jpg"
  "song_pictures|ipad_short_run|http/res/song/short_run/short_run_ipad.jpg"
  "papa_pictures|big_violet_steps|http/res/song/violet_steps/violet_steps_title_140_90.jpg"
  "papa_pictures|big_glass_orchard|http/res/song/glass_orchard/glass_orchard_title_140_90.jpg"
  "papa_pictures|big_paper_moon|http/res/song/paper_moon/paper_moon_title_140_90.jpg"
  "papa_pictures|big_quiet_harbor|http/res/song/quiet_harbor/quiet_harbor_title_140_90.jpg"
  "papa_pictures|cover_violet_steps|http/res/song/violet_steps/violet_steps.jpg"
  "papa_pictures|title_violet_steps|http/res/song/violet_steps/violet_steps_title_ipad.jpg"
  "papa_pictures|cover_glass_orchard|http/res/song/glass_orchard/glass_orchard.jpg"
  "papa_pictures|title_glass_orchard|http/res/song/glass_orchard/glass_orchard_title_ipad.jpg"
  "papa_pictures|cover_paper_moon|http/res/song/paper_moon/paper_moon.jpg"
  "papa_pictures|title_paper_moon|http/res/song/paper_moon/paper_moon_title_ipad.jpg"
  "papa_pictures|cover_quiet_harbor|http/res/song/quiet_harbor/quiet_harbor.jpg"
  "papa_pictures|title_quiet_harbor|http/res/song/quiet_harbor/quiet_harbor_title_ipad.jpg"
  "sdk_pictures|notice_landscape|http/sdk/notice/landscape.png"
  "sdk_pictures|ad_1|http/sdk/ad/ad_1.png"
  "sdk_pictures|ad_2|http/sdk/ad/ad_2.png"
  "sdk_pictures|ad_3|http/sdk/ad/ad_3.png"
  "short_floor_pictures|title_101|http/res/shortfloor/101.jpg"
  "short_floor_pictures|title_102|http/res/shortfloor/102.jpg"
  "short_floor_pictures|title_103|http/res/shortfloor/103.jpg"
  "short_floor_pictures|title_104|http/res/shortfloor/104.jpg"
  "pack_pictures|title_starter_pack|http/res/bagsong/starter_pack/starter_pack_title_ipad.png")
# The song shop's covers, song titles and pack titles.
list(APPEND server_pictures
  "shop_pictures|cover_harbor_dawn|http/res/song/harbor_dawn/harbor_dawn.jpg"
  "shop_pictures|title_harbor_dawn|http/res/song/harbor_dawn/harbor_dawn_title_ipad.jpg"
  "shop_pictures|cover_paper_kites|http/res/song/paper_kites/paper_kites.jpg"
  "shop_pictures|title_paper_kites|http/res/song/paper_kites/paper_kites_title_ipad.jpg"
  "shop_pictures|cover_cobalt_rain|http/res/song/cobalt_rain/cobalt_rain.jpg"
  "shop_pictures|title_cobalt_rain|http/res/song/cobalt_rain/cobalt_rain_title_ipad.jpg"
  "shop_pictures|cover_lantern_walk|http/res/song/lantern_walk/lantern_walk.jpg"
  "shop_pictures|title_lantern_walk|http/res/song/lantern_walk/lantern_walk_title_ipad.jpg"
  "shop_pictures|cover_velvet_engine|http/res/song/velvet_engine/velvet_engine.jpg"
  "shop_pictures|title_velvet_engine|http/res/song/velvet_engine/velvet_engine_title_ipad.jpg"
  "shop_pictures|cover_north_star_drive|http/res/song/north_star_drive/north_star_drive.jpg"
  "shop_pictures|title_north_star_drive|http/res/song/north_star_drive/north_star_drive_title_ipad.jpg"
  "shop_pictures|cover_midnight_ferry|http/res/song/midnight_ferry/midnight_ferry.jpg"
  "shop_pictures|title_midnight_ferry|http/res/song/midnight_ferry/midnight_ferry_title_ipad.jpg"
  "shop_pictures|cover_copper_sky|http/res/song/copper_sky/copper_sky.jpg"
  "shop_pictures|title_copper_sky|http/res/song/copper_sky/copper_sky_title_ipad.jpg"
  "shop_pictures|cover_snow_market|http/res/song/snow_market/snow_market.jpg"
  "shop_pictures|title_snow_market|http/res/song/snow_market/snow_market_title_ipad.jpg"
  "shop_pictures|cover_glass_river|http/res/song/glass_river/glass_river.jpg"
  "shop_pictures|title_glass_river|http/res/song/glass_river/glass_river_title_ipad.jpg"
  "shop_pictures|cover_neon_orchard|http/res/song/neon_orchard/neon_orchard.jpg"
  "shop_pictures|title_neon_orchard|http/res/song/neon_orchard/neon_orchard_title_ipad.jpg"
  "shop_pictures|cover_last_summer_fair|http/res/song/last_summer_fair/last_summer_fair.jpg"
  "shop_pictures|title_last_summer_fair|http/res/song/last_summer_fair/last_summer_fair_title_ipad.jpg"
  "shop_pictures|cover_clockwork_bloom|http/res/song/clockwork_bloom/clockwork_bloom.jpg"
  "shop_pictures|title_clockwork_bloom|http/res/song/clockwork_bloom/clockwork_bloom_title_ipad.jpg"
  "shop_pictures|cover_practice_loop|http/res/song/practice_loop/practice_loop.jpg"
  "shop_pictures|title_practice_loop|http/res/song/practice_loop/practice_loop_title_ipad.jpg"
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
foreach(icon 3001 3002 3003 3004 3005 3006 3007 3008 3009)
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
