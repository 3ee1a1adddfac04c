# What `cmake --install` adds on Windows to what ZnInstall.cmake installs (the
# DLLs, the MinGW C++ runtime DLLs beside them, import libraries, headers with
# the platform's own first): the toolchain file the library was built with and
# the helpers that put the DLLs beside a game (zngame_add_runtime_dlls,
# zngame_install_runtime_dlls), give it its resources
# (zngame_add_windows_resources) and its installer
# (zngame_add_windows_installer), in the CMake package's folder.
set(ZN_RUNTIME_DLL_NAMES)
foreach(dll IN LISTS ZNGAME_RUNTIME_DLLS)
  get_filename_component(name ${dll} NAME)
  list(APPEND ZN_RUNTIME_DLL_NAMES ${name})
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/zngameWindows.cmake.in ${PROJECT_BINARY_DIR}/zngameWindows.cmake @ONLY)
install(FILES
  ${PROJECT_BINARY_DIR}/zngameWindows.cmake
  ${PROJECT_SOURCE_DIR}/cmake/zngameRuntimeDlls.cmake
  ${PROJECT_SOURCE_DIR}/cmake/zngameWindowsResources.cmake
  ${PROJECT_SOURCE_DIR}/cmake/zngameResources.rc.in
  ${PROJECT_SOURCE_DIR}/cmake/zngame.manifest.in
  ${PROJECT_SOURCE_DIR}/cmake/zngameWindowsInstaller.cmake
  ${PROJECT_SOURCE_DIR}/cmake/ZnNsisInstaller.cmake
  ${PROJECT_SOURCE_DIR}/cmake/ZnStageComponent.cmake
  ${PROJECT_SOURCE_DIR}/cmake/zngameInstaller.nsi
  ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
  DESTINATION ${ZN_INSTALL_CMAKE})
