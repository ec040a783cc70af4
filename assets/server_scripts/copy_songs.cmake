# cmake -DFROM=<build/songs> -DTO=<server http/res/song> -P copy_songs.cmake
# Copies every song folder's audio, charts and PaPa chart packages (not the
# effects beside them).
file(GLOB_RECURSE files RELATIVE ${FROM} ${FROM}/*/*.mp3 ${FROM}/*/*.imd ${FROM}/*/*.zip)
foreach(rel IN LISTS files)
  get_filename_component(dir ${TO}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FROM}/${rel} ${TO}/${rel} ONLY_IF_DIFFERENT)
endforeach()
