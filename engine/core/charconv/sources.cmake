# Numbers read without the locale by the C++ library's from_chars.
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LocaleFreeDouble.cpp)
