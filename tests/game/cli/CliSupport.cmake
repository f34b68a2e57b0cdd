# Shared by the command-line checks: a scratch folder outside the build tree (so a program
# placed there is not taken for one of the build), removed again on success and on failure.
set(base "$ENV{TMPDIR}")
if(NOT base)
  set(base "/tmp")
endif()
string(RANDOM LENGTH 10 tag)
set(SCRATCH "${base}/zunk-cli-${tag}")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

function(fail message)
  file(REMOVE_RECURSE "${SCRATCH}")
  message(FATAL_ERROR "${message}")
endfunction()

# Runs the game with ZUNK_ASSETS_DIR unset; OUT_PREFIX_rc, _out and _err receive the results.
function(run_game out_prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=ZUNK_ASSETS_DIR "HOME=${SCRATCH}/home"
                          "XDG_DATA_HOME=${SCRATCH}/xdg" ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  set(${out_prefix}_rc "${rc}" PARENT_SCOPE)
  set(${out_prefix}_out "${out}" PARENT_SCOPE)
  set(${out_prefix}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_rc prefix expected what)
  if(NOT "${${prefix}_rc}" STREQUAL "${expected}")
    fail("${what}: exit ${${prefix}_rc}, expected ${expected}\nstdout:\n${${prefix}_out}\nstderr:\n${${prefix}_err}")
  endif()
endfunction()

function(expect_contains text fragment what)
  string(FIND "${text}" "${fragment}" at)
  if(at EQUAL -1)
    fail("${what}: no \"${fragment}\" in:\n${text}")
  endif()
endfunction()

function(expect_lacks text fragment what)
  string(FIND "${text}" "${fragment}" at)
  if(NOT at EQUAL -1)
    fail("${what}: \"${fragment}\" should not be in:\n${text}")
  endif()
endfunction()
