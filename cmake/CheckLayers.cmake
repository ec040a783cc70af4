# The layer check, run as a test: every #include "folder/..." of the
# product's own files must point to the file's own folder or to a folder
# below it. Usage: cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
#
# The order (ARCHITECTURE.md, "Layout and dependencies"), lowest first. A
# folder may include its own folder and every folder of a lower level;
# folders of one level are independent of each other (ui and app; the modes
# and features). The SDK folders depend on platform and net only. tests
# and bench may include anything, and nothing of the product includes them.
set(levels
  "platform"
  "engine"
  "ui app"
  "data"
  "net"
  "gameplay"
  "screens"
  "modes pvp guild ranks social shop sdk"
  "shell"
  "bootstrap"
  "tools"
  "tests bench")
set(only_sdk platform net sdk)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: pass -DSOURCE_DIR=<repository>")
endif()

set(rank 0)
set(known "")
foreach(level IN LISTS levels)
  string(REPLACE " " ";" folders "${level}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
    list(APPEND known ${folder})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(failures "")
set(checked 0)
foreach(folder IN LISTS known)
  if(folder STREQUAL "tests" OR folder STREQUAL "bench")
    continue()
  endif()
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
       "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.c")
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
      string(REGEX MATCH "^[^/]+/" first "${path}")
      string(REGEX REPLACE "/$" "" target "${first}")
      if(target STREQUAL "" OR NOT DEFINED rank_${target} OR target STREQUAL folder)
        continue()
      endif()
      if(folder STREQUAL "sdk")
        list(FIND only_sdk ${target} allowed)
        set(ok ${allowed})
        if(ok GREATER -1)
          continue()
        endif()
      elseif(rank_${target} LESS rank_${folder})
        continue()
      endif()
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      list(APPEND failures "${rel}: ${folder}/ may not include \"${path}\" (${target}/ is not below it)")
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${count} include(s) against the layer order:\n${text}")
endif()
message(STATUS "layer order holds in ${checked} files")
