# tests of settings keys, threads and locks, HTTP and MD5
zn_test(NAME test_core_registry SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZnRegTest.cpp LIBS zncore)
zn_test(NAME test_core_settings_table SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsTableTest.cpp LIBS zncore)
zn_test(NAME test_core_registry_stand_in SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZnRegStandInTest.cpp LIBS zncore NEEDS sqlite)
zn_test(NAME test_core_threads SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZnThreadTest.cpp LIBS zncore LABELS threads)
zn_test(NAME test_core_thread_lifetime SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZnThreadLifetimeTest.cpp LIBS zncore)
# The libcurl client against cpp-httplib servers (WinHTTP's: windows/).
zn_test(NAME test_core_http SOURCES ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClientTest.cpp LIBS zncore LABELS threads
        NEEDS curl)
zn_test(NAME test_core_http_checks SOURCES ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClientChecksTest.cpp LIBS zncore)
zn_test(NAME test_core_md5 SOURCES ${CMAKE_CURRENT_LIST_DIR}/CMD5ChecksumTest.cpp LIBS zncore)
if(TARGET test_core_http)
  pkg_check_modules(ZN_CORE_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(test_core_http PRIVATE PkgConfig::ZN_CORE_TEST_HTTPLIB)
endif()
