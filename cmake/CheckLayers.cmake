# The layer check, run as a test: every #include "folder/..." of the
# product's own files must point to the file's own unit or to a unit below
# it. Usage: cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
#
# A unit is a top-level folder, except under modes/ and sdk/, where each
# subfolder is a unit of its own. The order (docs/ARCHITECTURE.md, "Layers"),
# lowest first. A unit may include its own files and every unit of a lower
# level; units of one level are independent of each other (ui and net; each
# mode and each feature). Tables and downloads (data) stand below the
# controls (ui): what shows a download in a control is screenbase's. The
# game object (app) stands above the connection (net): net reaches it only
# through the session and the services of core. The SDK units depend on
# platform and net only,
# except sdk/game, which also drives the other SDKs, and sdk/social1, which
# carries the second analytics SDK as its own statistics. tests and bench may
# include anything, and nothing of the product includes them. The connection
# decides no screen flow: net/ names no stage id and calls no stage change
# (it reports what happened through net/connection_reports.h).
#
# Nothing goes unchecked: a top-level folder that holds sources, or a
# subfolder of modes/ or sdk/, and is not in the order fails the check until
# it is given its place here; so does an include of such a folder. The id
# tables (constants only) may be included from every unit, and the check
# holds them to including nothing of the product.
set(levels
  "platform"
  "engine"
  "core"
  "data"
  "ui net"
  "app"
  "screenbase"
  "gameplay"
  "screens"
  "modes/papa modes/floor modes/race modes/survival modes/learn modes/trial pvp guild ranks social shop
   sdk/game sdk/social1 sdk/social2 sdk/push sdk/crash sdk/analytics1 sdk/analytics2"
  "shell devapps"
  "bootstrap"
  "tools"
  "tests bench")
# Folders of the repository that hold no product code of their own.
set(not_code assets cmake docs scripts)
set(split_folders modes sdk)
set(sdk_base platform net)
set(id_tables "net/protocol/message_ids.h" "data/text_ids.h" "data/error_ids.h")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: pass -DSOURCE_DIR=<repository>")
endif()

set(rank 0)
set(known "")
foreach(level IN LISTS levels)
  string(REGEX REPLACE "[ \n]+" ";" units "${level}")
  foreach(unit IN LISTS units)
    string(REPLACE "/" "_" key "${unit}")
    set(rank_${key} ${rank})
    list(APPEND known ${unit})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The unit a repository path ("modes/papa/x.h", "net/y.h") belongs to. The
# product includes only its own headers with quotes and a folder, so every
# such path names a unit, known or not.
function(unit_of path out)
  string(REGEX MATCH "^[^/]+" first "${path}")
  set(unit "${first}")
  list(FIND split_folders "${first}" split)
  if(split GREATER -1 AND path MATCHES "^[^/]+/[^/]+/")
    string(REGEX MATCH "^[^/]+/[^/]+" unit "${path}")
  endif()
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

function(is_build_folder dir out)
  set(${out} FALSE PARENT_SCOPE)
  if(EXISTS "${dir}/CMakeCache.txt" OR EXISTS "${dir}/CMakeFiles")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

set(failures "")
set(checked 0)

# Every folder that holds sources has a place.
file(GLOB top RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(candidates "")
foreach(entry IN LISTS top)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}" OR entry MATCHES "^\\.")
    continue()
  endif()
  is_build_folder("${SOURCE_DIR}/${entry}" build)
  list(FIND not_code "${entry}" skip)
  if(build OR skip GREATER -1)
    continue()
  endif()
  list(FIND split_folders "${entry}" split)
  if(split GREATER -1)
    file(GLOB subs RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${entry}/*")
    foreach(sub IN LISTS subs)
      if(IS_DIRECTORY "${SOURCE_DIR}/${sub}")
        list(APPEND candidates "${sub}")
      endif()
    endforeach()
    file(GLOB loose "${SOURCE_DIR}/${entry}/*.h" "${SOURCE_DIR}/${entry}/*.cpp")
    if(loose)
      list(APPEND failures "${entry}/: sources directly under ${entry}/ belong to one of its subfolders")
    endif()
  else()
    list(APPEND candidates "${entry}")
  endif()
endforeach()
foreach(unit IN LISTS candidates)
  list(FIND known "${unit}" at)
  if(at GREATER -1)
    continue()
  endif()
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${unit}/*.h" "${SOURCE_DIR}/${unit}/*.hpp" "${SOURCE_DIR}/${unit}/*.cpp"
       "${SOURCE_DIR}/${unit}/*.c")
  if(sources)
    list(APPEND failures "${unit}/: a folder with sources that has no place in the layer order \
(give it its level in cmake/CheckLayers.cmake and docs/ARCHITECTURE.md)")
  endif()
endforeach()

# The id tables include nothing of the product.
foreach(table IN LISTS id_tables)
  if(NOT EXISTS "${SOURCE_DIR}/${table}")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${table}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  if(includes)
    list(APPEND failures "${table}: an id table includes nothing of the product")
  endif()
endforeach()

foreach(unit IN LISTS known)
  if(unit STREQUAL "tests" OR unit STREQUAL "bench")
    continue()
  endif()
  string(REPLACE "/" "_" unit_key "${unit}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${unit}/*.h" "${SOURCE_DIR}/${unit}/*.hpp"
       "${SOURCE_DIR}/${unit}/*.cpp" "${SOURCE_DIR}/${unit}/*.c")
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
      if(NOT path MATCHES "/")
        continue()
      endif()
      list(FIND id_tables "${path}" table)
      if(table GREATER -1)
        continue()
      endif()
      unit_of("${path}" target)
      if(target STREQUAL unit)
        continue()
      endif()
      list(FIND known "${target}" target_known)
      if(target_known EQUAL -1)
        list(APPEND failures "${rel}: includes \"${path}\" of ${target}/, which has no place in the layer order")
        continue()
      endif()
      string(REPLACE "/" "_" target_key "${target}")
      if(unit MATCHES "^sdk/")
        list(FIND sdk_base "${target}" base)
        if(base GREATER -1 OR (unit STREQUAL "sdk/game" AND target MATCHES "^sdk/")
           OR (unit STREQUAL "sdk/social1" AND target STREQUAL "sdk/analytics2"))
          continue()
        endif()
        list(APPEND failures "${rel}: ${unit}/ may not include \"${path}\" \
(an SDK uses platform/ and net/ only, sdk/game also the other SDKs, sdk/social1 also sdk/analytics2)")
        continue()
      endif()
      if(rank_${target_key} LESS rank_${unit_key})
        continue()
      endif()
      list(APPEND failures "${rel}: ${unit}/ may not include \"${path}\" (${target}/ is not below it)")
    endforeach()
  endforeach()
endforeach()

# The connection names no stage and changes none. Comments may speak of
# stages; code may not.
file(GLOB_RECURSE net_files "${SOURCE_DIR}/net/*.h" "${SOURCE_DIR}/net/*.cpp")
foreach(file IN LISTS net_files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  file(STRINGS "${file}" suspects REGEX "StageId|ChangeStage|stage_id")
  foreach(line IN LISTS suspects)
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "StageId::|ChangeStage[ \t]*\\(|core/stage_id\\.h")
      list(APPEND failures "${rel}: the connection names a stage id or changes the stage \
(it reports what happened through net/connection_reports.h and the game decides)")
      break()
    endif()
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${count} finding(s) against the layer order:\n${text}")
endif()
message(STATUS "layer order holds in ${checked} files")
