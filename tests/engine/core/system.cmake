# tests of settings keys, threads and locks, HTTP and MD5
zn_test(NAME test_core_registry SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZnRegTest.cpp LIBS zncore)
zn_test(NAME test_core_threads SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZnThreadTest.cpp LIBS zncore LABELS threads)
