# The browser: the home folder kept in IndexedDB (emscripten's IDBFS), mounted
# by every program before main and copied back after each save.
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SavedFiles.cpp)
target_link_options(zncore INTERFACE -lidbfs.js "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/MountSavedFiles.js")
set_property(TARGET zncore APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/MountSavedFiles.js)
