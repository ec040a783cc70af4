# Helpers shared by every folder. Sources are globbed so that adding a file
# never means editing a CMakeLists.txt another folder owns.

# lanebeat_library(<target> [DEPS ...] [PUBLIC_DEPS ...])
# Builds every .cpp under the calling folder into a static library whose
# include root is the source tree (so code includes "engine/texture.h").
function(lanebeat_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  else()
    # A folder with headers only (or none yet) still gives its layer a target.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  endif()
endfunction()

# lanebeat_test(<folder> [DEPS ...] [TIMEOUT seconds] [LABELS ...] [PROCESSORS n]
#               [ROAD file-pattern ...] [SLOW regex] [SPLIT regex] [PICTURES])
# One test executable per folder under tests/ (its subfolders included:
# tests/modes/papa is built into test_modes), registered with CTest. Tests
# run from the build tree's bundle so relative resource paths resolve.
# PICTURES: the folder's screen tests save pictures under build/screens, and
# its binary notes them for the contact sheet (tests/support/contact_sheet.h).
#
# Every test gets one of two labels: `road` when its suite lives in a source
# the folder's ROAD patterns name ("*_road_test.cpp", "command_line_test.cpp":
# the sources whose tests start the real game), else `quick`. A quick test
# that starts the game fails and says where to declare it
# (LANEBEAT_TEST_KIND, tests/support/game_process.h). Tests whose
# "Suite.Name" (or, for a suite run whole, "Suite") matches SLOW also get
# `slow`: what still needs minutes. `ctest -L quick` is the developer's
# short loop.
#
# A road suite's tests are CTest tests of their own ("Suite.Name"): each
# plays for seconds, so a parallel run spreads them. A quick suite runs
# whole in one process, one CTest test named after the suite: its tests take
# milliseconds, and a process of its own for each (the GL context, the
# bundle, the fonts) cost more than the tests. The suite's output names the
# failing tests ("[  FAILED  ] Suite.Name"). Quick suites whose names match
# SPLIT keep a CTest test per test (long ones, so a parallel run spreads
# them). What the source scan misses still runs, in "<folder>.Others".
function(lanebeat_test name)
  cmake_parse_arguments(ARG "PICTURES" "TIMEOUT;PROCESSORS;SLOW;SPLIT" "DEPS;LABELS;ROAD" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # A sanitized game, page engine and script engine run several times
  # slower on the same work.
  if(LANEBEAT_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  set(test_properties TIMEOUT ${ARG_TIMEOUT})
  # A test that plays in real time reserves slots of a parallel run, so the
  # tests beside it cannot starve its frames.
  if(ARG_PROCESSORS)
    list(APPEND test_properties PROCESSORS ${ARG_PROCESSORS})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(road_sources "")
  foreach(pattern IN LISTS ARG_ROAD)
    file(GLOB matched CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    if(NOT matched)
      message(FATAL_ERROR "lanebeat_test(${name}): ROAD ${pattern} names no source")
    endif()
    list(APPEND road_sources ${matched})
  endforeach()
  set(road_suites "")
  set(all_suites "")
  foreach(source IN LISTS sources)
    file(READ ${source} text)
    string(REGEX MATCHALL "TEST(_F|_P)?\\([A-Za-z0-9_]+," found "${text}")
    set(suites "")
    foreach(f IN LISTS found)
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),$" "\\2" suite "${f}")
      list(APPEND suites ${suite})
    endforeach()
    list(APPEND all_suites ${suites})
    if(source IN_LIST road_sources)
      list(APPEND road_suites ${suites})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES road_suites)
  list(REMOVE_DUPLICATES all_suites)
  list(JOIN road_suites "|" road_regex)
  set(target test_${name})
  if(ARG_PICTURES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/support/note_pictures.cpp)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} lb_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    LANEBEAT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LANEBEAT_BINARY_DIR="${CMAKE_BINARY_DIR}"
    LANEBEAT_BUNDLE_DIR="${LANEBEAT_BUNDLE_DIR}")

  # A suite's gtest filter: its plain tests and its parameterised ones
  # ("Instance/Suite.Name/Param").
  set(whole_suites "")
  set(split_filter "")
  foreach(suite IN LISTS all_suites)
    if(suite IN_LIST road_suites OR (NOT "${ARG_SPLIT}" STREQUAL "" AND suite MATCHES "${ARG_SPLIT}"))
      string(APPEND split_filter ":${suite}.*:*/${suite}.*")
    else()
      list(APPEND whole_suites ${suite})
    endif()
  endforeach()
  set(known_filter "")
  foreach(suite IN LISTS all_suites)
    string(APPEND known_filter ":${suite}.*:*/${suite}.*")
  endforeach()
  string(REGEX REPLACE "^:" "" split_filter "${split_filter}")
  string(REGEX REPLACE "^:" "" known_filter "${known_filter}")

  if(NOT split_filter STREQUAL "")
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      # A parameter's printed value holds addresses that change with every
      # build, and CTest's record of each test's cost (which it uses to start
      # the longest first) is kept by name.
      NO_PRETTY_VALUES
      TEST_FILTER "${split_filter}"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ${test_properties})
  endif()
  # gtest_discover_tests cuts a list-valued ENVIRONMENT into pieces, so the
  # environment is set by a script that CTest runs after the discovered
  # tests are declared.
  # LANEBEAT_TEST_TIMEOUT lets a road test print its processes' logs just
  # before CTest ends it (tests/support/process_logs.h).
  set(test_env "ALSOFT_DRIVERS=null;LANEBEAT_HEADLESS=1;EGL_PLATFORM=surfaceless;LANEBEAT_TEST_TIMEOUT=${ARG_TIMEOUT}")
  if(LANEBEAT_SANITIZE)
    # Allocations keep the quick unwinder's stacks: a full unwind of each
    # made the page and game tests ten times slower. No leak is suppressed;
    # the one-time set-up of a library the game keeps for good is left out
    # where the game starts it (ui/font.cpp). The screen tests' pictures
    # of a sanitized run are softpipe's (docs/ARCHITECTURE.md).
    list(APPEND test_env "GALLIUM_DRIVER=softpipe" "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endif()

  # A whole suite has room for all its tests on a busy machine.
  set(whole_timeout ${ARG_TIMEOUT})
  if(whole_timeout LESS 300)
    set(whole_timeout 300)
  endif()
  string(REPLACE "LANEBEAT_TEST_TIMEOUT=${ARG_TIMEOUT}" "LANEBEAT_TEST_TIMEOUT=${whole_timeout}" whole_env "${test_env}")
  list(APPEND whole_env "LANEBEAT_TEST_KIND=quick")
  set(whole_tests "")
  foreach(suite IN LISTS whole_suites)
    add_test(NAME ${suite} COMMAND ${target} --gtest_filter=${suite}.*:*/${suite}.*
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    list(APPEND whole_tests ${suite})
  endforeach()
  add_test(NAME ${name}.Others COMMAND ${target} --gtest_filter=-${known_filter}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  list(APPEND whole_tests ${name}.Others)
  foreach(t IN LISTS whole_tests)
    set(labels quick ${ARG_LABELS})
    if(NOT "${ARG_SLOW}" STREQUAL "" AND t MATCHES "${ARG_SLOW}")
      list(APPEND labels slow)
    endif()
    set_tests_properties(${t} PROPERTIES TIMEOUT ${whole_timeout} LABELS "${labels}" ENVIRONMENT "${whole_env}")
  endforeach()

  # The regexes go into a quoted string of the script: its backslashes are
  # doubled so that "\." stays a regex escape rather than a CMake one.
  string(REPLACE "\\" "\\\\" slow_regex "${ARG_SLOW}")
  set(env_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_env.cmake)
  file(WRITE ${env_script}
    "if(${target}_TESTS)\n"
    "  foreach(t IN LISTS ${target}_TESTS)\n"
    "    set(kind quick)\n"
    "    if(NOT \"${road_regex}\" STREQUAL \"\" AND t MATCHES \"^([^.]*/)?(${road_regex})\\\\.\")\n"
    "      set(kind road)\n"
    "    endif()\n"
    "    set(labels \${kind})\n"
    "    if(NOT \"${slow_regex}\" STREQUAL \"\" AND t MATCHES \"${slow_regex}\")\n"
    "      list(APPEND labels slow)\n"
    "    endif()\n"
    "    set_tests_properties(\${t} PROPERTIES LABELS \"\${labels};${ARG_LABELS}\"\n"
    "                         ENVIRONMENT \"${test_env};LANEBEAT_TEST_KIND=\${kind}\")\n"
    "  endforeach()\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()

# lanebeat_fuzz(<name> <source> [DEPS ...])
# With LANEBEAT_FUZZ (clang) the source becomes a libFuzzer target. Without
# it, the same source is linked to a small driver that replays the seed
# corpus tests/fuzz/corpus/<name>/ as an ordinary test, so the entry point
# keeps compiling and the seeds keep passing.
function(lanebeat_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(LANEBEAT_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
    if(LANEBEAT_TESTS)
      add_test(NAME fuzz_replay_${name} COMMAND fuzz_${name} ${corpus})
      set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS quick)
      if(LANEBEAT_SANITIZE)
        set_tests_properties(fuzz_replay_${name} PROPERTIES ENVIRONMENT
          "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
      endif()
    endif()
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# lanebeat_bench(<name> [DEPS ...]): one Google Benchmark executable per
# folder under bench/.
function(lanebeat_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${sources})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(bench_${name} PRIVATE
    LANEBEAT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LANEBEAT_BUNDLE_DIR="${LANEBEAT_BUNDLE_DIR}"
    LANEBEAT_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
endfunction()
