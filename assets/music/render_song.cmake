# cmake -DSCORE=<file.score> -DOUT=<file.mp3> -DWORK=<scratch dir> -DTOOL=<songscore.py>
#       -DPYTHON=<python3> -DFLUIDSYNTH=<fluidsynth> -DSOUNDFONT=<file.sf2> -DSOX=<sox> -DLAME=<lame>
#       [-DRES=<name> -DSONGS=<table csv> -DPAPA=<table csv>] -P render_song.cmake
# One song: the score into a MIDI file (checked against the tables when RES
# is set), rendered by the synthesiser, cut to the score's length, brought
# to a steady loudness and encoded.
foreach(var SCORE OUT WORK TOOL PYTHON FLUIDSYNTH SOUNDFONT SOX LAME)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "" OR "${${var}}" MATCHES "NOTFOUND$")
    message(FATAL_ERROR "render_song: ${var} not set")
  endif()
endforeach()
if(NOT EXISTS ${SOUNDFONT})
  message(FATAL_ERROR "render_song: no General MIDI soundfont at ${SOUNDFONT}: "
                      "install the Debian package timgm6mb-soundfont (scripts/packages.txt lists it)")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    string(STRIP "${err}" err)
    message(FATAL_ERROR "${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(table_args)
if(DEFINED RES AND NOT RES STREQUAL "")
  set(table_args --res ${RES} --songs ${SONGS} --papa ${PAPA})
endif()
run(${PYTHON} ${TOOL} midi ${SCORE} ${WORK}/song.mid ${table_args})
# The length the score declares (the tool has checked it).
file(STRINGS ${SCORE} length_line REGEX "^length[ \t]+[0-9]+")
string(REGEX REPLACE "^length[ \t]+([0-9]+).*$" "\\1" seconds "${length_line}")
set(loop_line)
file(STRINGS ${SCORE} loop_line REGEX "^loop([ \t]|$)")
run(${FLUIDSYNTH} -n -i -q -F ${WORK}/raw.wav -r 44100 -g 0.5 ${SOUNDFONT} ${WORK}/song.mid)
# A loop ends as it starts; a song fades over its last second.
set(fade fade t 0 ${seconds} 1.2)
if(loop_line)
  set(fade)
endif()
run(${SOX} ${WORK}/raw.wav ${WORK}/song.wav trim 0 ${seconds} pad 0 ${seconds}
    compand 0.01,0.3 -70,-70,-40,-30,-20,-14,0,-8 0 -70 0 gain -n -1 trim 0 ${seconds} ${fade})
run(${LAME} --quiet -b 112 ${WORK}/song.wav ${OUT}.tmp)
file(RENAME ${OUT}.tmp ${OUT})
file(REMOVE_RECURSE ${WORK})
