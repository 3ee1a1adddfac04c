# Build helpers shared by every folder.

# Warnings for our own targets.
function(zn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The fuzz build: every target carries the fuzzer's coverage hooks, and runs
# under AddressSanitizer and UndefinedBehaviorSanitizer unless another
# sanitizer is chosen, so that a fuzz input finds every memory fault, leak and
# undefined step, not only a crash.
if(ZN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZN_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  if(NOT ZN_SANITIZE)
    set(ZN_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(ZN_SANITIZE)
  add_compile_options(-fsanitize=${ZN_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${ZN_SANITIZE})
endif()

set(ZN_TEST_HOME ${CMAKE_BINARY_DIR}/testhome)
# There before any test runs: the recorders of opened pages write into it.
file(MAKE_DIRECTORY ${ZN_TEST_HOME})

# zn_test(NAME n SOURCES a.cpp ... LIBS l ... [LABELS gui threads ...] [NEEDS fixture ...])
# One GoogleTest executable, run as one CTest test, with the fixtures it needs;
# left out of a build that lacks a back end it needs (ZnTestNeeds.cmake). Tests never see the user's own settings, data or
# browser: the environment points them into the build folder, onto the
# headless back ends and onto the recorder for opened pages.
function(zn_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;NEEDS" ${ARGN})
  set(needs ${T_NEEDS})
  if("gui" IN_LIST T_LABELS)
    list(APPEND needs display)  # a test with real windows
  endif()
  zn_test_needs_met(met ${needs})
  if(NOT met)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zn_test_support Threads::Threads)
  zn_warnings(${T_NAME})
  zn_add_test(NAME ${T_NAME} COMMAND ${T_NAME} NEEDS ${T_NEEDS} LABELS ${T_LABELS})
  set(env
    "HOME=${ZN_TEST_HOME}/home"
    "XDG_CONFIG_HOME=${ZN_TEST_HOME}/config"
    "XDG_DATA_HOME=${ZN_TEST_HOME}/data"
    "ZN_REGISTRY=${ZN_TEST_HOME}/registry-${T_NAME}.db"
    "ZN_OPEN_RECORDER=${ZN_TEST_HOME}/opened-${T_NAME}.log"
    "SDL_AUDIODRIVER=dummy"
    "ZN_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "ZN_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(NOT "gui" IN_LIST T_LABELS)
    list(APPEND env "SDL_VIDEODRIVER=offscreen" "ZN_DIALOG_BACKEND=headless")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" TIMEOUT 600)
  if("gui" IN_LIST T_LABELS)
    # Tests with real windows share one display: one at a time.
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK test_display)
  endif()
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY ZN_THREAD_TESTS ${T_NAME})
  endif()
endfunction()

# How long each fuzz target runs as a test (label `fuzz`), and how long one
# input may take before it counts as a fault.
set(ZN_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs as a test")
set(ZN_FUZZ_INPUT_SECONDS 10 CACHE STRING "Seconds one fuzz input may take")

# zn_fuzz(NAME fuzz_n SOURCES a.cpp ... LIBS l ... CORPUS dir)
# One libFuzzer target, also run as one CTest test (label `fuzz`) for
# ZN_FUZZ_SECONDS: it starts from the seed corpus kept in the source tree
# (read only) and keeps what it finds beside it in the build folder, where a
# failing input is written too.
function(zn_fuzz)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  zn_warnings(${F_NAME})
  set(work ${CMAKE_BINARY_DIR}/fuzz/${F_NAME})
  file(MAKE_DIRECTORY ${work}/corpus)
  add_test(NAME ${F_NAME}
    COMMAND ${F_NAME} -max_total_time=${ZN_FUZZ_SECONDS} -timeout=${ZN_FUZZ_INPUT_SECONDS}
            -artifact_prefix=${work}/ -print_final_stats=1 ${work}/corpus ${F_CORPUS})
  math(EXPR limit "${ZN_FUZZ_SECONDS} + 300")
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT ${limit})
endfunction()

# zn_thread_tests_here(): every test of the calling folder so far also runs
# under ThreadSanitizer (label `threads`, built by `tsan_tests`), for folders
# whose code is threaded throughout.
function(zn_thread_tests_here)
  get_directory_property(tests TESTS)
  foreach(t ${tests})
    get_test_property(${t} LABELS labels)
    if(NOT "threads" IN_LIST labels)
      set_property(TEST ${t} APPEND PROPERTY LABELS threads)
      set_property(GLOBAL APPEND PROPERTY ZN_THREAD_TESTS ${t})
    endif()
  endforeach()
endfunction()
