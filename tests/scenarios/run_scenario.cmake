# Runs one scenario (or, without SCRIPT, the demo run) on a fresh data folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SCRIPT)
  set(script_args --script ${SCRIPT})
endif()
# TIME_LIMITS ("LEVEL=SECONDS;..."): those levels' "timeLimit" set in a copy of ASSETS that the
# run plays, so the scenario keeps its own clock whatever limits the shipped levels carry.
if(TIME_LIMITS)
  file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
  file(READ ${WORK}/assets/levels.json levels)
  foreach(pair ${TIME_LIMITS})
    string(REPLACE "=" ";" level_seconds ${pair})
    list(GET level_seconds 0 level)
    list(GET level_seconds 1 seconds)
    string(JSON levels SET "${levels}" levels ${level} timeLimit ${seconds})
  endforeach()
  file(WRITE ${WORK}/assets/levels.json "${levels}")
  set(ENV{ZUNK_ASSETS_DIR} ${WORK}/assets)
endif()
# A run that opens the sound device gets OpenAL Soft's silent one.
set(ENV{ALSOFT_DRIVERS} null)
execute_process(COMMAND ${EXE} --headless --seed 1 --data-dir ${WORK} ${script_args}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run ${SCRIPT} failed (exit ${rc})")
endif()
