# cmake --install into a scratch prefix, the tree moved elsewhere: it runs the demo on its own
# assets. The program alone, with no assets beside it, stops with the places it looked in.
# BUILD: the build folder; SOURCE: the source tree.
include(${CMAKE_CURRENT_LIST_DIR}/CliSupport.cmake)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${SCRATCH}/prefix
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}\n${err}")
endif()
foreach(installed bin/zunkdrive share/zunkdrive/levels.json share/zunkdrive/vehicles.json
                  share/zunkdrive/ad_settings/advertisement_settings/ApplicationBrands.xml)
  if(NOT EXISTS ${SCRATCH}/prefix/${installed})
    fail("the installed tree has no ${installed}")
  endif()
endforeach()

file(RENAME ${SCRATCH}/prefix ${SCRATCH}/moved)
run_game(demo ${SCRATCH}/moved/bin/zunkdrive --headless --seed 1 --data-dir ${SCRATCH}/data)
expect_rc(demo 0 "the demo of the moved installed tree")
expect_contains("${demo_out}" "demo: done" "the demo of the moved installed tree")
expect_contains("${demo_out}" "level 0 complete: reward 300" "the demo of the moved installed tree")

# A scenario from the moved tree, reading the installed level content.
file(WRITE ${SCRATCH}/level.scn "pref int SelectedCharacter 0\nwait 2.7\nexpect scene MainMenu_TB\nautopilot on\nload Gameplay\nwait 2\n"
                                "expect scene Gameplay\nexpect log \"LevelNum isssssssssssssssssssssssssss 0\"\n")
run_game(scenario ${SCRATCH}/moved/bin/zunkdrive --headless --seed 1 --data-dir ${SCRATCH}/data2
         --script ${SCRATCH}/level.scn)
expect_rc(scenario 0 "a scenario from the moved installed tree")

# Only the program, nowhere near any assets.
file(MAKE_DIRECTORY ${SCRATCH}/alone/bin)
file(COPY ${SCRATCH}/moved/bin/zunkdrive DESTINATION ${SCRATCH}/alone/bin)
run_game(alone ${SCRATCH}/alone/bin/zunkdrive --headless --seed 1 --data-dir ${SCRATCH}/data3)
expect_rc(alone 1 "the program without assets")
expect_contains("${alone_err}" "zunkdrive: cannot find the game's assets" "the program without assets")
expect_contains("${alone_err}" "${SCRATCH}/alone/share/zunkdrive (beside the program" "the program without assets")
expect_contains("${alone_err}" "$ZUNK_ASSETS_DIR: not set" "the program without assets")
expect_contains("${alone_err}" "${SOURCE}/assets (the source tree): not used" "the program without assets")
if(EXISTS ${SCRATCH}/data3/prefs.sqlite)
  fail("the program without assets opened its data folder")
endif()

# The same program finds assets named by the environment.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "ZUNK_ASSETS_DIR=${SCRATCH}/moved/share/zunkdrive"
                        ${SCRATCH}/alone/bin/zunkdrive --headless --seed 1 --data-dir ${SCRATCH}/data4
                        --script ${SCRATCH}/level.scn
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  fail("the program with ZUNK_ASSETS_DIR: exit ${rc}\n${out}\n${err}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
