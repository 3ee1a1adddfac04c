# No sound device: the null back end (always built, in ../CMakeLists.txt) plays.
target_sources(znvexel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OpenDevice.cpp
)
