# The dialog back-end suite (DialogBackEndTest.cpp), built once per back end
# the build has, each with its user (BackEndUser.h): headless always, with
# the headless driver's scripts; and the GUI back end the platform's choice
# file names (ZN_DIALOGS_GUI), with real input from xdotool on the test
# display (the test runner's Xvfb; under Wine, xdotool started by its Unix path).
set(zn_suite_dir ${CMAKE_CURRENT_LIST_DIR})
set(zn_suite_sources ${zn_suite_dir}/DialogBackEndTest.cpp ${zn_suite_dir}/KeyLogDialog.cpp ${zn_suite_dir}/TestDialogs.cpp)
zn_test(NAME dialogs_backend_headless_test
  SOURCES ${zn_suite_sources} ${zn_suite_dir}/HeadlessBackEndUser.cpp
  LIBS znmfc)
zn_test(NAME dialogs_backend_${ZN_DIALOGS_GUI}_test
  SOURCES ${zn_suite_sources} ${zn_suite_dir}/RealBackEndUser.cpp
  LIBS znmfc_module znmfc zn_real_user  # the module state first: on Windows it calls into the framework
  LABELS gui)
if(TARGET dialogs_backend_${ZN_DIALOGS_GUI}_test)  # where windows can be shown
  target_compile_definitions(dialogs_backend_${ZN_DIALOGS_GUI}_test PRIVATE ZN_REAL_BACKEND="${ZN_DIALOGS_GUI}")
endif()
