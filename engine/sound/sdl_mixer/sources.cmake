# The sound device over SDL_mixer (beside SDL2, found in engine/render/sdl);
# SDL plays through ALSA on Linux, whose messages are kept quiet while probing.
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
target_sources(znvexel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OpenDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixerBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuietAlsa.cpp
)
target_link_libraries(znvexel PRIVATE PkgConfig::SDL2_MIXER PkgConfig::ALSA)
