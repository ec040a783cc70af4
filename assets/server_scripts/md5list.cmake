# cmake -DSONGS=<build/songs> -DOUT=<MD5List.xml> -DVERSION=<n> -P md5list.cmake
# Writes the resource MD5 list of every song folder's audio and charts:
# root "MD5", "_md5version_" first, then one element per file name.
foreach(var SONGS OUT VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "md5list: ${var} not set")
  endif()
endforeach()
file(GLOB_RECURSE files RELATIVE ${SONGS} ${SONGS}/*/*.mp3 ${SONGS}/*/*.imd)
list(SORT files)
set(text "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MD5>\n  <_md5version_ value=\"${VERSION}\" />\n")
foreach(rel IN LISTS files)
  get_filename_component(name ${rel} NAME)
  file(MD5 ${SONGS}/${rel} digest)
  string(APPEND text "  <${name} value=\"${digest}\" />\n")
endforeach()
string(APPEND text "</MD5>\n")
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
