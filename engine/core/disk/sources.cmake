# Files written are on disk already: nothing to keep them.
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SavedFiles.cpp)
