# The game in a window from its start screen, closed by the desktop (SIGTERM reaches SDL as a quit
# request): it quits the way its own quit does, with the preferences committed, and exits 0.
# EXE: the program, WITH_DISPLAY: the display wrapper.
include(${CMAKE_CURRENT_LIST_DIR}/CliSupport.cmake)

execute_process(COMMAND ${WITH_DISPLAY} timeout --preserve-status -s TERM 5 ${EXE} --seed 1 --data-dir ${SCRATCH}/data --window 320x180
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
set(closed_rc "${rc}")
set(closed_out "${out}")
set(closed_err "${err}")
expect_rc(closed 0 "a windowed game closed by the desktop")
expect_lacks("${out}" "running headless" "a windowed game")
expect_lacks("${out}" "demo" "a windowed game")
expect_contains("${out}" "scene (none) -> StartLoading" "a windowed game")
expect_contains("${out}" "the game quit" "a windowed game closed by the desktop")
# What the windowed run wrote was committed: read before the next run's first frame writes it again.
file(WRITE ${SCRATCH}/check.scn "expect pref TotalLevels 17\n")
run_game(check ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/data --script ${SCRATCH}/check.scn)
expect_rc(check 0 "the preferences of a closed windowed game")
file(REMOVE_RECURSE "${SCRATCH}")
