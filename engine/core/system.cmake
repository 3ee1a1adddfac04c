# zncore sources for settings keys, threads and locks, HTTP and MD5: the
# shared half (the platform's back ends add theirs, see CMakeLists.txt).
target_sources(zncore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CMD5Checksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnReg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnThread.cpp
)
