# The console shows warnings, errors and the game's progress lines; --verbose adds the rest of
# the log. Every line of every level goes to zunkdrive.log in the data folder either way.
# EXE: the program in its build tree.
include(${CMAKE_CURRENT_LIST_DIR}/CliSupport.cmake)

# A run that logs info lines (the boot, the level), a warning and an error of its own.
file(WRITE ${SCRATCH}/run.scn "pref int SelectedCharacter 0\nwait 2.7\nexpect scene MainMenu_TB\nload Gameplay\nwait 2\n"
                              "call ZUNKApplication.LoadLevel NoSuchScene\nwait 1\n"
                              "expect log \"LevelNum isssssssssssssssssssssssssss 0\"\n")
set(info_line "LevelNum isssssssssssssssssssssssssss 0")

run_game(quiet ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/data --script ${SCRATCH}/run.scn)
expect_rc(quiet 0 "the default run")
expect_contains("${quiet_out}" "scene MainMenu_TB -> ZUNKInGameLoadingAnimated" "the default run's progress")
expect_contains("${quiet_out}" "passed, 0 failed" "the default run's progress")

# Quiet: only marked lines on stderr.
# A log line may hold a semicolon, which a CMake list would split: keep it out of the way.
string(REPLACE ";" "<semicolon>" quiet_lines "${quiet_err}")
string(REPLACE "\n" ";" quiet_lines "${quiet_lines}")
set(marked 0)
foreach(line IN LISTS quiet_lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^(Warning|Error): ")
    fail("a default run printed an info line on the console: \"${line}\"\nstderr:\n${quiet_err}")
  endif()
  math(EXPR marked "${marked} + 1")
endforeach()
if(marked EQUAL 0)
  fail("a default run printed not even its errors:\n${quiet_err}")
endif()

run_game(verbose ${EXE} --headless --seed 1 --data-dir ${SCRATCH}/data --script ${SCRATCH}/run.scn --verbose)
expect_rc(verbose 0 "the verbose run")
expect_contains("${verbose_out}" "passed, 0 failed" "the verbose run's progress")
# Verbose: the info lines too, exactly as the system writes them.
expect_contains("${verbose_err}" "\n${info_line}\n" "the verbose run's console")
expect_contains("${verbose_err}" "Error: " "the verbose run's console")

# The log file holds both runs, every level, in the console's form.
set(log ${SCRATCH}/data/zunkdrive.log)
if(NOT EXISTS ${log})
  fail("no log file ${log}")
endif()
file(READ ${log} text)
expect_contains("${text}" "\n${info_line}\n" "the log file")
expect_contains("${text}" "Error: " "the log file")
string(REGEX MATCHALL "---- log opened " runs "${text}")
list(LENGTH runs count)
if(NOT count EQUAL 2)
  fail("the log file should hold 2 runs, it holds ${count}:\n${text}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
