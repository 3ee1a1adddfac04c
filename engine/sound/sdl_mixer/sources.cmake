# The sound device over SDL_mixer (SDL2_mixer, found with SDL2 in
# engine/render/sdl); SDL plays through ALSA on Linux, whose messages are
# kept quiet while probing.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
target_sources(znvexel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundBackendChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixerBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuietAlsa.cpp
)
target_link_libraries(znvexel PRIVATE PkgConfig::ALSA)
