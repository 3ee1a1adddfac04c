# What `cmake --install` adds on Windows to what ZnInstall.cmake installs: a
# folder a game's developer builds against with MinGW-w64 and ships from.
#   bin/              zngame's DLLs and the MinGW C++ runtime DLLs they share
#   lib/              import libraries (libzngame.dll.a ...), the entry point
#   include/zngame/   the headers, the same as on Linux, with the platform's
#                     own ahead of the Linux stand-in's
#   lib/cmake/zngame/ the CMake package, with the toolchain file the library
#                     was built with and the helpers that put the DLLs beside
#                     a game (zngame_add_runtime_dlls, zngame_install_runtime_dlls)
install(FILES ${ZNGAME_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})

# As in the build, the platform's own headers come first in a game's include
# path: "platform/win32/WinTypes.h" names the Windows one (installed with the
# others, under platform/win32/windows/include/), not the Linux stand-in's,
# whose types (DWORD) are not those zngame's DLLs were built with.
foreach(lib ${zn_libraries})
  target_include_directories(${lib} BEFORE INTERFACE
    $<INSTALL_INTERFACE:${ZN_INSTALL_INCLUDE}/platform/win32/windows/include>)
endforeach()

set(ZN_RUNTIME_DLL_NAMES)
foreach(dll IN LISTS ZNGAME_RUNTIME_DLLS)
  get_filename_component(name ${dll} NAME)
  list(APPEND ZN_RUNTIME_DLL_NAMES ${name})
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/zngameWindows.cmake.in ${PROJECT_BINARY_DIR}/zngameWindows.cmake @ONLY)
install(FILES
  ${PROJECT_BINARY_DIR}/zngameWindows.cmake
  ${PROJECT_SOURCE_DIR}/cmake/zngameRuntimeDlls.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
  DESTINATION ${ZN_INSTALL_CMAKE})
