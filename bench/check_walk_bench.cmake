# Runs walk_bench the way a user would and checks what it prints and how it exits, on a small
# tree in the temporary folder, as every test's tree is (the build folder may be another's).
#   cmake -DWALK_BENCH=... -P check_walk_bench.cmake
# The filters below match full paths, so no part of the tree's own path may hold them.
set(TREE "$ENV{TMPDIR}")
string(TOLOWER "${TREE}" lower)
if(NOT TREE OR lower MATCHES "qq|\\.txt")
  set(TREE /tmp)
endif()
string(RANDOM LENGTH 12 ALPHABET 0123456789 suffix)
set(TREE "${TREE}/oxl-walk-bench-${suffix}")
file(REMOVE_RECURSE ${TREE})
file(MAKE_DIRECTORY ${TREE}/qq/c ${TREE}/a)
file(WRITE ${TREE}/qq/c/x.txt "x")
file(WRITE ${TREE}/a/y.txt "y")

execute_process(COMMAND ${WALK_BENCH} ${TREE} "" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "Choisir un filtre de recherche au préalable")
  message(FATAL_ERROR "an empty filter must be refused with status 2, got ${status}: ${err}")
endif()

execute_process(COMMAND ${WALK_BENCH} ${TREE} .TXT --print
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err MATCHES "^2 paths in [0-9]+ ms\n$")
  message(FATAL_ERROR "file search: status ${status}, stderr: ${err}")
endif()
string(FIND "${out}" "${TREE}/qq/c/x.txt\n" at_x)
string(FIND "${out}" "${TREE}/a/y.txt\n" at_y)
if(at_x LESS 0 OR at_y LESS 0)
  message(FATAL_ERROR "file search printed: ${out}")
endif()

execute_process(COMMAND ${WALK_BENCH} ${TREE} QQ --print
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out STREQUAL "${TREE}/qq/\n${TREE}/qq/c/\n" OR NOT err MATCHES "^2 paths in [0-9]+ ms\n$")
  message(FATAL_ERROR "folder search printed: ${out} ${err}")
endif()
file(REMOVE_RECURSE ${TREE})
