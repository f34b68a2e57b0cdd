# Runs one scenario (or, without SCRIPT, the demo run) on a fresh data folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SCRIPT)
  set(script_args --script ${SCRIPT})
endif()
# A run that opens the sound device gets OpenAL Soft's silent one.
set(ENV{ALSOFT_DRIVERS} null)
execute_process(COMMAND ${EXE} --headless --seed 1 --data-dir ${WORK} ${script_args}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run ${SCRIPT} failed (exit ${rc})")
endif()
