# What the SDL window does on an X display itself: a lost connection caught
# where Xlib reports it, full screen without a window manager.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_sources(znvexel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DisplayLoss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BareXFullScreen.cpp
)
target_link_libraries(znvexel PRIVATE PkgConfig::X11)
