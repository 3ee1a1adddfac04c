# The HTTP client over libcurl.
find_package(CURL REQUIRED)
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClient.cpp)
target_link_libraries(zncore PRIVATE CURL::libcurl)
