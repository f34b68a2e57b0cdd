# Command-line answers that need no game run: --list and refused options. Neither touches the
# data folder. Also a scenario saved with a byte-order mark runs. EXE: the program.
include(${CMAKE_CURRENT_LIST_DIR}/CliSupport.cmake)

run_game(scenes ${EXE} --list scenes --data-dir ${SCRATCH}/data)
expect_rc(scenes 0 "--list scenes")
foreach(scene "StartLoading (start scene)\n" "\nMainMenu\n" "\nGameplay\n" "\nZUNKInGameLoadingAnimated\n"
              "\nEventSelection\n")
  expect_contains("\n${scenes_out}" "${scene}" "--list scenes")
endforeach()

run_game(types ${EXE} --list types)
expect_rc(types 0 "--list types")
foreach(entry "\nGameController (component : Component)\n" "\n  method CloseObjective\n"
              "\nZUNKApplication (class-wide operations)\n" "\n  method LoadLevel ARG (class-wide)\n"
              "\nAutopilotEngage (component : Component)\n  field driver\n")
  expect_contains("\n${types_out}" "${entry}" "--list types")
endforeach()
foreach(place ${SCRATCH}/data ${SCRATCH}/xdg ${SCRATCH}/home)
  if(EXISTS ${place})
    fail("--list touched the data folder ${place}")
  endif()
endforeach()

# Refused command lines: exit 2 with the usage, and nothing started.
foreach(args "--list;levels" "--verbose=yes" "--data-dir=")
  run_game(bad ${EXE} --headless ${args})
  expect_rc(bad 2 "zunkdrive ${args}")
  expect_contains("${bad_err}" "Usage: zunkdrive" "zunkdrive ${args}")
endforeach()
# An empty folder name as its own argument (a list would drop it, so it is written out).
execute_process(COMMAND ${CMAKE_COMMAND} -E env "HOME=${SCRATCH}/home" "XDG_DATA_HOME=${SCRATCH}/xdg"
                        ${EXE} --headless --data-dir "" --seed 1
                RESULT_VARIABLE bad_rc OUTPUT_VARIABLE bad_out ERROR_VARIABLE bad_err TIMEOUT 100)
expect_rc(bad 2 "zunkdrive --data-dir \"\"")
expect_contains("${bad_err}" "--data-dir needs a folder" "zunkdrive --data-dir \"\"")
if(EXISTS ${SCRATCH}/xdg OR EXISTS ${SCRATCH}/home)
  fail("a refused command line opened a data folder")
endif()

string(ASCII 239 187 191 bom)
file(WRITE ${SCRATCH}/bom.scn "${bom}wait 1.5\nexpect scene StartRouting\n")
run_game(bom ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/data --script ${SCRATCH}/bom.scn)
expect_rc(bom 0 "a scenario with a byte-order mark")
expect_contains("${bom_out}" "scenario: 1 passed, 0 failed" "a scenario with a byte-order mark")

# A paced headless run with its frame times printed: the frames all played, the last stretch
# printed after the scenario's own line.
file(WRITE ${SCRATCH}/paced.scn "wait 1.5\nexpect scene StartRouting\n")
run_game(paced ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/data --script ${SCRATCH}/paced.scn --pace 3
         --stats-every 60)
expect_rc(paced 0 "a paced run with frame stats")
expect_contains("${paced_out}" "scenario: 1 passed, 0 failed\nframe stats: 90 frames, median "
                "a paced run with frame stats")

file(REMOVE_RECURSE ${SCRATCH})

# A screenshot needs a window: headless, the script stops at it with the reason and fails.
file(WRITE ${SCRATCH}/shot.scn "frames 1\nscreenshot ${SCRATCH}/shot.png\n")
run_game(shot ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/data --script ${SCRATCH}/shot.scn)
expect_rc(shot 1 "a screenshot in a headless run")
expect_contains("${shot_out}" "shot.scn:2: error: screenshot ${SCRATCH}/shot.png: screenshot needs a window, and this run is headless"
                "a screenshot in a headless run")
if(EXISTS ${SCRATCH}/shot.png)
  fail("a headless run wrote a screenshot")
endif()

# A display that does not answer: the game says so and runs headless, the demo included. (What
# SDL's try leaves in the session-bus library is not ours: see scripts/lsan.supp.)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=ZUNK_ASSETS_DIR --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        "HOME=${SCRATCH}/home" "XDG_DATA_HOME=${SCRATCH}/xdg" "DISPLAY=:65000"
                        "LSAN_OPTIONS=suppressions=${SOURCE}/scripts/lsan.supp"
                        ${EXE} --seed 1 --data-dir ${SCRATCH}/nodisplay
                RESULT_VARIABLE nodisplay_rc OUTPUT_VARIABLE nodisplay_out ERROR_VARIABLE nodisplay_err TIMEOUT 100)
expect_rc(nodisplay 0 "a run with a display that does not answer")
expect_contains("${nodisplay_out}" "zunkdrive: no window (no display for a window" "a run with a dead display")
expect_contains("${nodisplay_out}" "); running headless" "a run with a dead display")
expect_contains("${nodisplay_out}" "scene StartLoading -> StartRouting" "the demo of a run with a dead display")

# A recording that cannot be written is refused at the start, like a bad option, before the game
# runs; so is one that would write over the script it plays, and one of the demo run, which plays
# no input of its own.
file(WRITE ${SCRATCH}/short.scn "frames 1\n")
foreach(entry "${SCRATCH}/no/such/folder/rec.scn|--script,${SCRATCH}/short.scn|cannot write the recording ${SCRATCH}/no/such/folder/rec.scn: No such file or directory"
              "${SCRATCH}|--script,${SCRATCH}/short.scn|cannot write the recording ${SCRATCH}: it is not a regular file"
              "${SCRATCH}/short.scn|--script,${SCRATCH}/short.scn|--record would write over the --script it plays"
              "${SCRATCH}/demo.scn|--verbose|--record needs a window or a --script")
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 extra)
  list(GET parts 2 message)
  string(REPLACE "," ";" extra "${extra}")
  run_game(rec ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/recdata --record ${file} ${extra})
  expect_rc(rec 2 "--record ${file} ${extra}")
  expect_contains("${rec_err}" "${message}" "--record ${file} ${extra}")
  expect_lacks("${rec_out}" "scene (none)" "a refused recording")
endforeach()
file(READ ${SCRATCH}/short.scn kept)
if(NOT kept STREQUAL "frames 1\n")
  fail("a refused recording emptied the script it would have written over")
endif()
