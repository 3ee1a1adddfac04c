# Files, folders and UTF-8 paths, the UTF-8 <-> UTF-16 conversion and the
# desktop launcher over the Win32 API.
target_sources(zntext PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WideText.cpp
)
target_sources(zncore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopLaunch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp
)
target_link_libraries(zncore PRIVATE shell32)
