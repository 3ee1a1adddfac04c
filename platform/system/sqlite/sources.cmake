# The registry stand-in: keys and values in one SQLite file per user.
find_package(SQLite3 REQUIRED)
target_sources(znwin32 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryDatabase.cpp
)
target_link_libraries(znwin32 PRIVATE SQLite::SQLite3 Threads::Threads)
