# Files, folders and UTF-8 paths over POSIX.
target_sources(zntext PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Utf8Path.cpp)
target_sources(zncore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchFiles.cpp
)
