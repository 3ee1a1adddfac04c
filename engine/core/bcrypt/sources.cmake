# MD5 from the system's cryptography (bcrypt).
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Md5Digest.cpp)
target_link_libraries(zncore PRIVATE bcrypt)
