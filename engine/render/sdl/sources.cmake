# The window, the drawing and the images over SDL2 and SDL_image; what the
# window does on its display system itself is in ZN_RENDER_DISPLAY's folder.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
target_sources(znvexel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SdlImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlImageDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlRenderTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlKeyMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlWindow.cpp
)
target_link_libraries(znvexel PRIVATE PkgConfig::SDL2)
