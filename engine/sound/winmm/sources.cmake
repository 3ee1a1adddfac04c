# The Windows device back end: wave output and the MIDI sequencer (winmm),
# OGG Vorbis decoded by stb_vorbis from Debian's libstb-dev (header only here).
find_path(ZN_STB_VORBIS_DIR stb_vorbis.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(znsound_winmm_vorbis STATIC ${CMAKE_CURRENT_LIST_DIR}/StbVorbis.c)
target_include_directories(znsound_winmm_vorbis SYSTEM PRIVATE ${ZN_STB_VORBIS_DIR})
target_compile_options(znsound_winmm_vorbis PRIVATE -w)  # not our code

add_library(znsound_winmm STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WaveOutBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiSequencer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PcmDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaveMixer.cpp
)
target_link_libraries(znsound_winmm PRIVATE zntext znsound_winmm_vorbis winmm)
zn_warnings(znsound_winmm)
target_sources(znvexel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SoundBackendChoice.cpp)
target_link_libraries(znvexel PRIVATE znsound_winmm)
