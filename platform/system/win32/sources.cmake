# The real registry, file mapping and system time, with the registry's UTF-8
# functions of our own.
target_sources(znwin32 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileMapping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Registry.cpp
)
target_link_libraries(znwin32 PUBLIC advapi32 kernel32 PRIVATE zntext)
