# What a test needs, declared where the test is (zn_test(... NEEDS ...),
# zn_add_test, zn_test_folder), and the one place that decides on it: a test
# runs in a build that has all it needs, and is left out of any other.
#
# A need is a back end or platform of this build (ZN_TEST_HAS), or a fixture:
# something CTest sets up around the tests that need it, so that `ctest -R
# NAME` in any build folder runs one test with its X server, its PostgreSQL
# server or its Wine prefix, started for the run and stopped after it (the
# scripts in tests/support/fixtures/, which ./dev uses too). Each fixture
# takes what the caller gives instead (ZN_TEST_DISPLAY or DISPLAY,
# ZN_PG_TEST_DSN, ZN_TEST_WINEPREFIX with ZN_SCORE_SERVER_SITE) and then
# starts nothing.
#
#   display   an X server (every test labelled gui; on Windows every test
#             program: Wine shows its windows there)
#   postgres  a throwaway PostgreSQL cluster on loopback
#   wine      a private Wine prefix and the score server on loopback (every
#             test program on Windows)

# What this build has: its platform (linux, windows, ...), every back end its
# choice file names (cmake/platforms/<platform>.cmake: posix, sqlite, fltk,
# sdl, sdl_mixer, ...; win32, d3d9, winmm, ...), and "tools" where the tools
# are built, "game" where the library is built, and what its test programs
# can do besides (ZN_TEST_OFFERS: processes, locales, stderr, fifos, display,
# library_tests).
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/platforms/${ZN_TARGET_PLATFORM}.cmake zn_choices
     REGEX "^set\\(ZN_[A-Z]+_[A-Z_]+ [a-z0-9_]+\\)")
set(ZN_TEST_HAS ${ZN_TARGET_PLATFORM})
foreach(choice IN LISTS zn_choices)
  string(REGEX REPLACE "^set\\((ZN_[A-Z_]+) .*" "\\1" choice_variable "${choice}")
  list(APPEND ZN_TEST_HAS ${${choice_variable}})
endforeach()
if(ZN_BUILD_TOOLS)
  list(APPEND ZN_TEST_HAS tools)
endif()
if(NOT DEFINED ZN_BUILD_GAME OR ZN_BUILD_GAME)
  list(APPEND ZN_TEST_HAS game)
endif()
list(APPEND ZN_TEST_HAS ${ZN_TEST_OFFERS})
list(REMOVE_DUPLICATES ZN_TEST_HAS)
# The fixtures it can set up: an X server where windows can be shown, the
# score server's PostgreSQL where the tools are built, Wine where the test
# programs run under it.
set(ZN_TEST_FIXTURES)
if("display" IN_LIST ZN_TEST_OFFERS)
  list(APPEND ZN_TEST_FIXTURES display)
endif()
if(ZN_BUILD_TOOLS)
  list(APPEND ZN_TEST_FIXTURES postgres)
endif()
if(ZN_WINE)
  list(APPEND ZN_TEST_FIXTURES wine)
endif()

# zn_test_needs_met(VAR need...): VAR is true when this build has every need.
function(zn_test_needs_met var)
  foreach(need ${ARGN})
    if(NOT need IN_LIST ZN_TEST_HAS AND NOT need IN_LIST ZN_TEST_FIXTURES)
      set(${var} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} TRUE PARENT_SCOPE)
endfunction()

# zn_test_cases_need(TEST NEEDS need... CASES Suite.Case...): those cases of
# the test program TEST (declared in this folder) run only in a build that has
# every need; elsewhere the program runs without them.
function(zn_test_cases_need test)
  cmake_parse_arguments(C "" "" "NEEDS;CASES" ${ARGN})
  if(NOT TEST ${test})
    return()
  endif()
  zn_test_needs_met(met ${C_NEEDS})
  if(met)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ZN_SKIPPED_CASES_${test} ${C_CASES})
  get_property(skipped GLOBAL PROPERTY ZN_SKIPPED_CASES_${test})
  list(JOIN skipped ":" filter)
  set_property(TEST ${test} PROPERTY ENVIRONMENT_MODIFICATION "GTEST_FILTER=set:-${filter}")
endfunction()

# zn_test_folder(DIR [NEEDS need...]): the tests of DIR, when this build has
# what every one of them needs.
function(zn_test_folder dir)
  cmake_parse_arguments(F "" "" "NEEDS" ${ARGN})
  zn_test_needs_met(met ${F_NEEDS})
  if(met)
    add_subdirectory(${dir})
  endif()
endfunction()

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

# zn_add_fixtures(): the set-up and clean-up tests of the fixtures this build
# can set up.
macro(zn_add_fixtures)
  # The display's own tests go with the display tests (label gui): a run of
  # the headless tests alone starts no X server.
  if("display" IN_LIST ZN_TEST_FIXTURES)
    zn_fixture(display START ${ZN_FIXTURES_DIR}/display.sh start ${ZN_FIXTURES_STATE}
                       STOP ${ZN_FIXTURES_DIR}/display.sh stop ${ZN_FIXTURES_STATE}
                       LABELS gui)
  endif()
  if("wine" IN_LIST ZN_TEST_FIXTURES)
    zn_fixture(wine
      START ${ZN_FIXTURES_DIR}/wine.sh start ${ZN_FIXTURES_STATE} ${ZN_WINE}
            ${ZN_LINUX_BUILD_DIR}/tools/scoreserver/znscoreserver
      STOP ${ZN_FIXTURES_DIR}/wine.sh stop ${ZN_FIXTURES_STATE} ${ZN_WINE}
      REQUIRES display)
  endif()
  if("postgres" IN_LIST ZN_TEST_FIXTURES)
    zn_fixture(postgres START ${ZN_FIXTURES_DIR}/postgres.sh start ${ZN_FIXTURES_STATE}
                        STOP ${ZN_FIXTURES_DIR}/postgres.sh stop ${ZN_FIXTURES_STATE})
  endif()
endmacro()

# zn_add_test(NAME n COMMAND command... [NEEDS need...] [LABELS label...]):
# add_test with the fixtures the test needs (zn_test and zn_test_folder have
# left out what this build cannot run); its command runs with what they set
# up. A test program of a build whose programs run under Wine needs the Wine
# prefix and the display Wine shows it on; a test labelled gui needs the
# display.
function(zn_add_test)
  cmake_parse_arguments(T "" "NAME" "COMMAND;NEEDS;LABELS" ${ARGN})
  set(needs)
  foreach(need ${T_NEEDS})
    if(need IN_LIST ZN_TEST_FIXTURES)
      list(APPEND needs ${need})
    endif()
  endforeach()
  set(command ${T_COMMAND})
  list(GET command 0 program)
  if(TARGET ${program} AND "wine" IN_LIST ZN_TEST_FIXTURES)
    list(APPEND needs display wine)
  endif()
  if("gui" IN_LIST T_LABELS)
    list(APPEND needs display)
  endif()
  list(REMOVE_DUPLICATES needs)
  if(needs)
    # Run through the fixtures' launcher, a test program of this build under
    # the build's emulator (Wine) as CTest would run it.
    if(TARGET ${program})
      list(POP_FRONT command)
      set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}> ${command})
    endif()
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
