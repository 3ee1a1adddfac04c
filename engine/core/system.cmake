# zncore sources for settings keys, threads and locks, HTTP and MD5, pages
# and mails: the one place where the core library's platform is chosen.
target_sources(zncore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CMD5Checksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnReg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/${ZN_PLATFORM}/DesktopLaunch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/${ZN_PLATFORM}/GenericHTTPClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/${ZN_PLATFORM}/Md5Digest.cpp
)
if(ZN_PLATFORM STREQUAL "windows")
  target_link_libraries(zncore PRIVATE winhttp bcrypt shell32)
else()
  find_package(CURL REQUIRED)
  pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
  target_link_libraries(zncore PRIVATE CURL::libcurl PkgConfig::NETTLE)
endif()
