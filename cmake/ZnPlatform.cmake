# The one place where the build picks the platform: "posix" (Linux, on the
# stand-ins) or "windows" (the real Win32 API). Each layer takes its
# per-platform sources from a folder of this name (engine/core/posix/ or
# engine/core/windows/, ...).
if(WIN32)
  set(ZN_PLATFORM windows)
else()
  set(ZN_PLATFORM posix)
endif()

if(ZN_PLATFORM STREQUAL "windows")
  # "platform/win32/*.h" name the platform's own headers (see the folder).
  include_directories(BEFORE ${PROJECT_SOURCE_DIR}/platform/win32/windows/include)
  # Windows finds a program's DLLs beside it: every program and DLL in bin/,
  # named as Windows names them (zngame.dll), import libraries in lib/
  # (libzngame.dll.a, as MinGW names them).
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  set(CMAKE_SHARED_LIBRARY_PREFIX "")
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)
  # Visibility attributes are ELF's: on Windows a DLL exports every symbol of
  # its own code and of the back ends built into it (MinGW's automatic
  # export), but not the module state every module takes in
  # (znmfc_module): each module keeps its own, nor the text conversions
  # (zntext), which each links in privately. Programs reach data in DLLs
  # through MinGW's automatic import.
  add_compile_options(-Wno-attributes)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:--exclude-libs=libznmfc_module.a,--exclude-libs=libzntext.a>)
  # MinGW's C++ runtime, shared by all our DLLs, goes beside them (built and installed).
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE zn_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${zn_runtime_dll}")
      message(FATAL_ERROR "MinGW runtime ${dll} not found")
    endif()
    file(COPY ${zn_runtime_dll} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    install(FILES ${zn_runtime_dll} DESTINATION bin)
    list(APPEND ZNGAME_RUNTIME_DLLS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll})
  endforeach()
  # Games take them beside their executables (the same helpers as installed games).
  include(zngameRuntimeDlls)
  # Version resources, icons and manifests (the same helper as installed games).
  include(zngameWindowsResources)
  # Installers (the same helper as installed games).
  include(zngameWindowsInstaller)
endif()

# zn_dll_resources(TARGET DESCRIPTION): on Windows, the version resource of
# one of the library's DLLs, from the project's version.
function(zn_dll_resources target description)
  if(ZN_PLATFORM STREQUAL "windows")
    zngame_add_windows_resources(${target} VERSION ${PROJECT_VERSION} PRODUCT zngame DESCRIPTION "${description}")
  endif()
endfunction()
