# zncore sources for settings keys, threads and locks, HTTP and MD5.
find_package(CURL REQUIRED)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
target_sources(zncore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CMD5Checksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnReg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnThread.cpp
)
target_link_libraries(zncore PRIVATE CURL::libcurl PkgConfig::NETTLE)
