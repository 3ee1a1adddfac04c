# What a test needs around it, set up by CTest itself: `ctest -R NAME` in any
# build folder runs one test with its X server, its PostgreSQL server or its
# Wine prefix, started for the run and stopped after it (the scripts in
# tests/support/fixtures/, which ./dev uses too). Each takes what the caller
# gives instead (ZN_TEST_DISPLAY or DISPLAY, ZN_PG_TEST_DSN,
# ZN_TEST_WINEPREFIX with ZN_SCORE_SERVER_SITE) and then starts nothing.
#
#   display   an X server (every test labelled gui; on Windows every test
#             program: Wine shows its windows there)
#   postgres  a throwaway PostgreSQL cluster on loopback
#   wine      a private Wine prefix and the score server on loopback (every
#             test program on Windows)
set(ZN_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/tests/support/fixtures)
set(ZN_FIXTURES_STATE ${CMAKE_BINARY_DIR}/fixtures)
# The Linux build whose score server the Windows tests talk to.
set(ZN_LINUX_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH "The Linux build folder (its score server serves the Windows tests)")

# zn_fixture(NAME START... STOP... [REQUIRES fixture] [LABELS label...]): one
# fixture's set-up and clean-up tests. CTest adds them to a run that has a
# test needing them, whatever the run selects.
function(zn_fixture name)
  cmake_parse_arguments(F "" "" "START;STOP;REQUIRES;LABELS" ${ARGN})
  set(start ${F_START})
  if(F_REQUIRES)
    list(JOIN F_REQUIRES , requires)
    set(start ${ZN_FIXTURES_DIR}/run.sh ${ZN_FIXTURES_STATE} ${requires} ${F_START})
  endif()
  add_test(NAME fixture_${name}_start COMMAND ${start})
  add_test(NAME fixture_${name}_stop COMMAND ${F_STOP})
  set_tests_properties(fixture_${name}_start PROPERTIES FIXTURES_SETUP ${name} TIMEOUT 600)
  set_tests_properties(fixture_${name}_stop PROPERTIES FIXTURES_CLEANUP ${name} TIMEOUT 120)
  if(F_REQUIRES)
    set_tests_properties(fixture_${name}_start fixture_${name}_stop PROPERTIES FIXTURES_REQUIRED "${F_REQUIRES}")
  endif()
  if(F_LABELS)
    set_tests_properties(fixture_${name}_start fixture_${name}_stop PROPERTIES LABELS "${F_LABELS}")
  endif()
endfunction()

# The display's own tests go with the display tests (label gui): a run of the
# headless tests alone starts no X server.
zn_fixture(display START ${ZN_FIXTURES_DIR}/display.sh start ${ZN_FIXTURES_STATE}
                   STOP ${ZN_FIXTURES_DIR}/display.sh stop ${ZN_FIXTURES_STATE}
                   LABELS gui)
if(ZN_PLATFORM STREQUAL "windows")
  zn_fixture(wine
    START ${ZN_FIXTURES_DIR}/wine.sh start ${ZN_FIXTURES_STATE} ${ZN_WINE}
          ${ZN_LINUX_BUILD_DIR}/tools/scoreserver/znscoreserver
    STOP ${ZN_FIXTURES_DIR}/wine.sh stop ${ZN_FIXTURES_STATE} ${ZN_WINE}
    REQUIRES display)
else()
  zn_fixture(postgres START ${ZN_FIXTURES_DIR}/postgres.sh start ${ZN_FIXTURES_STATE}
                      STOP ${ZN_FIXTURES_DIR}/postgres.sh stop ${ZN_FIXTURES_STATE})
endif()

# zn_add_test(NAME n COMMAND command... [NEEDS fixture...] [LABELS label...]):
# add_test with the fixtures the test needs; its command runs with what they
# set up. A command that is a test program of this build needs, on Windows,
# the Wine prefix and the display it runs under; a test labelled gui needs the
# display.
function(zn_add_test)
  cmake_parse_arguments(T "" "NAME" "COMMAND;NEEDS;LABELS" ${ARGN})
  set(needs ${T_NEEDS})
  set(command ${T_COMMAND})
  list(GET command 0 program)
  if(TARGET ${program})
    list(POP_FRONT command)
    set(command $<TARGET_FILE:${program}> ${command})
    if(ZN_PLATFORM STREQUAL "windows")
      list(APPEND needs display wine)
      set(command ${ZN_WINE} ${command})
    endif()
  endif()
  if("gui" IN_LIST T_LABELS)
    list(APPEND needs display)
  endif()
  list(REMOVE_DUPLICATES needs)
  if(needs)
    list(JOIN needs , joined)
    set(command ${ZN_FIXTURES_DIR}/run.sh ${ZN_FIXTURES_STATE} ${joined} ${command})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${command})
  if(needs)
    set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED "${needs}")
  endif()
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
