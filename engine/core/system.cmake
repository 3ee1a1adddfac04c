# zncore sources for settings keys, threads and locks, HTTP and MD5.
target_sources(zncore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZnReg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnThread.cpp
)
