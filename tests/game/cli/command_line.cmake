# Command-line answers that need no game run: --list and refused options. Neither touches the
# data folder. Also a scenario saved with a byte-order mark runs. EXE: the program.
include(${CMAKE_CURRENT_LIST_DIR}/CliSupport.cmake)

run_game(scenes ${EXE} --list scenes --data-dir ${SCRATCH}/data)
expect_rc(scenes 0 "--list scenes")
foreach(scene "StartLoading (start scene)\n" "\nMainMenu\n" "\nGameplay\n" "\nZUNKInGameLoadingAnimated\n")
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
file(WRITE ${SCRATCH}/bom.scn "${bom}wait 1.5\nexpect scene MainMenu\n")
run_game(bom ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/data --script ${SCRATCH}/bom.scn)
expect_rc(bom 0 "a scenario with a byte-order mark")
expect_contains("${bom_out}" "scenario: 1 passed, 0 failed" "a scenario with a byte-order mark")

file(REMOVE_RECURSE ${SCRATCH})
