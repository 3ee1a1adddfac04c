# The Win32 base types, read-only file mapping and system time over POSIX.
target_sources(znwin32 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileMapping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemTime.cpp
)
target_link_libraries(znwin32 PRIVATE Threads::Threads)
