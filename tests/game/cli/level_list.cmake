# `zunkdrive --level-list FILE`: the shipped levels' start points and difficulties written as a
# level list file, read back and printed; the file replaced whole; a failed write or broken content
# said and the exit status 1; no data folder touched. EXE: the program, SOURCE: the source tree.
include(${CMAKE_CURRENT_LIST_DIR}/CliSupport.cmake)

set(list ${SCRATCH}/levels.xml)
file(READ ${SOURCE}/assets/levels.json shipped)
string(JSON shipped_levels LENGTH "${shipped}" levels)
file(WRITE ${list} "an older list that is much longer than the new one ${SCRATCH} ${SCRATCH} ${SCRATCH} ${SCRATCH}\n")
run_game(ok ${EXE} --level-list ${list})
expect_rc(ok 0 "--level-list")
foreach(line "level 0: start 100 0 -3, difficulty 1 (Harbour Road)\n" "level 1: start 3 0 20, difficulty 2 (Canal Street)\n"
             "level 9: start 150 0 -3, difficulty 8 (Grand Tour)\n"
             "Level list ${list}: ${shipped_levels} levels written and read back\n")
  expect_contains("${ok_out}" "${line}" "--level-list")
endforeach()
file(READ ${list} written)
expect_lacks("${written}" "an older list" "the replaced level list")
foreach(part "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LevelContainer>\n  <Levels>\n    <Level>\n"
             "        <x>150</x>\n" "      <DifficultyFactor>5</DifficultyFactor>\n")
  expect_contains("${written}" "${part}" "the written level list")
endforeach()
string(REGEX MATCHALL "<Level>" entries "${written}")
list(LENGTH entries count)
if(NOT count EQUAL shipped_levels)
  fail("the level list holds ${count} levels, not ${shipped_levels}:\n${written}")
endif()
foreach(place ${SCRATCH}/xdg ${SCRATCH}/home)
  if(EXISTS ${place})
    fail("--level-list opened a data folder at ${place}")
  endif()
endforeach()

# A folder that is not there: the reason, status 1, nothing else written.
run_game(nofolder ${EXE} --level-list ${SCRATCH}/missing/levels.xml)
expect_rc(nofolder 1 "--level-list into a missing folder")
expect_contains("${nofolder_err}" "zunkdrive: cannot save the level list ${SCRATCH}/missing/levels.xml: "
                "--level-list into a missing folder")

# Broken content is named and no list is written from it; the older list stays.
file(COPY ${SOURCE}/assets/ DESTINATION ${SCRATCH}/assets)
file(READ ${SOURCE}/assets/levels.json levels)
string(REPLACE "\"difficulty\": 5," "\"difficulty\": 50," levels "${levels}")
file(WRITE ${SCRATCH}/assets/levels.json "${levels}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ZUNK_ASSETS_DIR=${SCRATCH}/assets "HOME=${SCRATCH}/home"
                        "XDG_DATA_HOME=${SCRATCH}/xdg" ${EXE} --level-list ${list}
                RESULT_VARIABLE broken_rc OUTPUT_VARIABLE broken_out ERROR_VARIABLE broken_err TIMEOUT 100)
expect_rc(broken 1 "--level-list on broken content")
expect_contains("${broken_err}" "levels.json: level 6: difficulty: must be a whole number from 1 to 10, not 50"
                "--level-list on broken content")
expect_contains("${broken_err}" "the level list is not written" "--level-list on broken content")
file(READ ${list} kept)
if(NOT kept STREQUAL written)
  fail("--level-list on broken content changed the list")
endif()

run_game(novalue ${EXE} --level-list)
expect_rc(novalue 2 "--level-list without a file")
expect_contains("${novalue_err}" "--level-list needs a file" "--level-list without a file")
run_game(help ${EXE} --help)
expect_contains("${help_out}" "--level-list FILE" "--help")

file(REMOVE_RECURSE ${SCRATCH})
