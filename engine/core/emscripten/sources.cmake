# The browser (emscripten's C library): files, folders and UTF-8 paths as on
# POSIX, but file locks between the program's threads (its flock() locks
# nothing); numbers read by its strtod; pages and mails handed to the page.
target_sources(zntext PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../posix/Utf8Path.cpp)
target_sources(zncore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../posix/AppFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../posix/FileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../posix/LaunchFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocaleFreeDouble.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopLaunch.cpp
)
