# ctest runs every fuzz target of fuzz/seeds.txt for a few seconds on its seeds, so a loader that
# regresses is caught cheaply; `./run fuzz` is the long campaign. The targets are built by the fuzz
# configuration (clang) in BONQUIL_FUZZ_DIR.
set(BONQUIL_FUZZ_DIR "${CMAKE_CURRENT_SOURCE_DIR}/build/fuzz" CACHE PATH "Where the fuzz configuration builds")
set(BONQUIL_FUZZ_SMOKE_SECONDS 3 CACHE STRING "Seconds of fuzzing per target in the tests")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS fuzz/seeds.txt)
file(STRINGS fuzz/seeds.txt lines REGEX "^[a-z_]+:")
foreach(line ${lines})
  string(REGEX MATCH "^[a-z_]+" name "${line}")
  string(REGEX REPLACE "^[a-z_]+: *" "" seeds "${line}")
  separate_arguments(seeds UNIX_COMMAND "${seeds}")
  add_test(NAME FuzzSmoke.${name}
           COMMAND sh fuzz/smoke.sh ${BONQUIL_FUZZ_DIR}/fuzz_${name} ${BONQUIL_FUZZ_SMOKE_SECONDS} ${seeds}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
endforeach()
