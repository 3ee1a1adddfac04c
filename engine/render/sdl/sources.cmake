# The window, the drawing and the images over SDL2 and SDL_image on X11.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer)
# SDL's X11 connection: a lost display is caught where Xlib reports it.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_sources(znvexel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SdlImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlImageDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlRenderTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlKeyMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayLoss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BareXFullScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlWindow.cpp
)
target_link_libraries(znvexel PRIVATE PkgConfig::SDL2 PkgConfig::X11)
