# cmake -DROOT=<build/server/http> -DOUT=<file> -DFILES=<a;b;...> -P sdk_md5.cmake
# Lists the MD5 digest of each picture the SDK answers name: one line
# "<digest> <path under ROOT>", read by the local server at start.
foreach(var ROOT OUT FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sdk_md5: ${var} not set")
  endif()
endforeach()
set(text "")
foreach(rel IN LISTS FILES)
  file(MD5 ${ROOT}/${rel} digest)
  string(APPEND text "${digest} ${rel}\n")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
