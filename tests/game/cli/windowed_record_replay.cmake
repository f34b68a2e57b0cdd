# A session played in a window and recorded (held keys, a button pressed), then replayed headless
# on a fresh data folder: the replay passes the checks the recording ends with, and those checks
# hold what the windowed run stored.
# EXE: the program, WITH_DISPLAY: the display wrapper, DRIVE: the scenario played in the window.
include(${CMAKE_CURRENT_LIST_DIR}/CliSupport.cmake)

run_game(recorded ${WITH_DISPLAY} ${EXE} --seed 3 --window 640x360 --data-dir ${SCRATCH}/played
         --script ${DRIVE} --record ${SCRATCH}/session.scn)
expect_rc(recorded 0 "the recorded windowed run")
expect_lacks("${recorded_out}" "running headless" "the recorded windowed run")
expect_contains("${recorded_out}" "the session is recorded in ${SCRATCH}/session.scn" "the recorded windowed run")
file(READ ${SCRATCH}/session.scn session)
foreach(line "seed 3\n" "screen 640 360\n" "restart\n" "key down UpArrow\n" "key up LeftArrow\n"
             "click PauseButton\n" "expect scene Gameplay\n" "expect pref SelectedLevel 1\n"
             "expect pref TotalCoins absent\n")
  expect_contains("${session}" "${line}" "the recording")
endforeach()
# The drive reached some speed and distance; the recording pins both.
if(NOT session MATCHES "\nexpect pref TopSpeed ([0-9]+)\n")
  fail("the recording checks no top speed:\n${session}")
endif()
set(top_speed ${CMAKE_MATCH_1})
if(NOT session MATCHES "\nexpect pref ([A-Za-z]+TotalDistanceTravelled) ([0-9.e-]+)\n")
  fail("the recording checks no distance driven:\n${session}")
endif()
set(distance_key ${CMAKE_MATCH_1})
set(distance ${CMAKE_MATCH_2})
if(top_speed LESS 20)
  fail("the held throttle reached only ${top_speed} km/h:\n${session}")
endif()

run_game(replayed ${EXE} --headless --seed 99 --data-dir ${SCRATCH}/replayed --script ${SCRATCH}/session.scn)
expect_rc(replayed 0 "the headless replay")
expect_contains("${replayed_out}" "scene ZUNKInGameLoadingAnimated -> Gameplay" "the headless replay")
if(NOT replayed_out MATCHES "scenario: ([0-9]+) passed, 0 failed")
  fail("the replay's checks:\n${replayed_out}")
endif()
if(CMAKE_MATCH_1 LESS 10)
  fail("the replay passed only ${CMAKE_MATCH_1} checks:\n${replayed_out}")
endif()

# What the windowed run itself stored is what the recording expects (read before any frame).
file(WRITE ${SCRATCH}/stored.scn "expect pref TopSpeed ${top_speed}\nexpect pref ${distance_key} ${distance}\n")
run_game(stored ${EXE} --headless --data-dir ${SCRATCH}/played --script ${SCRATCH}/stored.scn)
expect_rc(stored 0 "the windowed run's stored values")
expect_contains("${stored_out}" "scenario: 2 passed, 0 failed" "the windowed run's stored values")
file(REMOVE_RECURSE "${SCRATCH}")
