# The HTTP client over WinHTTP.
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClient.cpp)
target_link_libraries(zncore PRIVATE winhttp)
