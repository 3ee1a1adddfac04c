# Build helpers shared by every folder.

# Warnings for our own targets.
function(zn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(ZN_SANITIZE)
  add_compile_options(-fsanitize=${ZN_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${ZN_SANITIZE})
endif()

set(ZN_TEST_HOME ${CMAKE_BINARY_DIR}/testhome)
# There before any test runs: the recorders of opened pages write into it.
file(MAKE_DIRECTORY ${ZN_TEST_HOME})

# zn_test(NAME n SOURCES a.cpp ... LIBS l ... [LABELS gui threads ...])
# One GoogleTest executable, run as one CTest test. Tests never see the user's
# own settings, data or browser: the environment points them into the build
# folder, onto the headless back ends and onto the recorder for opened pages.
function(zn_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zn_test_support Threads::Threads)
  zn_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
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
