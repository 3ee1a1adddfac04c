# MD5 from nettle.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Md5Digest.cpp)
target_link_libraries(zncore PRIVATE PkgConfig::NETTLE)
