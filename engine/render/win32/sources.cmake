# The game's window and its input over the Win32 API.
target_sources(znvexel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Win32Window.cpp)
target_link_libraries(znvexel PRIVATE user32 winmm)
