# An HTTP client without a network: every request fails as an unreachable
# server does (the browser, until its fetch is wired in).
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GenericHTTPClient.cpp)
