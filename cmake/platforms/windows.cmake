# Windows (64-bit, cross-built with MinGW-w64): the real Win32 API and the
# system's libraries. The shape of this file is described in linux.cmake.
set(ZN_PLATFORM windows)

# platform/system (libznwin32): the Win32 functions the library calls.
set(ZN_SYSTEM_TYPES win32)         # base types and records, system time (kernel32)
set(ZN_SYSTEM_FILE_MAPPING win32)  # read-only file mapping (kernel32)
set(ZN_SYSTEM_REGISTRY win32)      # the user's registry, with UTF-8 functions of our own (advapi32)

# platform/dialogs (libznmfc): the GUI framework's back ends.
set(ZN_DIALOGS_GUI win32)     # dialogs in real windows (user32, gdi32, comctl32);
                              # ZN_DIALOG_BACKEND=headless chooses headless at run time
set(ZN_DIALOGS_MODULE win32)  # which module a piece of code belongs to (kernel32)

# engine/core (libzncore, zntext).
set(ZN_CORE_FILES win32)      # files, folders, UTF-8 paths and UTF-16 text (kernel32, shell32)
set(ZN_CORE_HTTP winhttp)     # HTTP client (winhttp)
set(ZN_CORE_DIGEST bcrypt)    # MD5 (bcrypt)
set(ZN_CORE_LAUNCH win32)     # opening pages, documents and mails (shell32)
set(ZN_CORE_NUMBERS charconv) # numbers read without the locale (std::from_chars)
set(ZN_CORE_SAVED_FILES disk) # the player's files are on disk once written

# engine/render (libznvexel).
set(ZN_RENDER_WINDOW win32)   # window, game loop, input (user32)
set(ZN_RENDER_DRAWING d3d9)   # sprite drawing (Direct3D 9)
set(ZN_RENDER_IMAGES wic)     # image files (Windows Imaging Component)
set(ZN_RENDER_DISPLAY win32)  # the display: in the window back end

# engine/sound (in libznvexel).
set(ZN_SOUND_DEVICE winmm)    # wave output and MIDI (winmm; stb_vorbis for OGG); ZN_SOUND=null chooses none at run time

set(ZN_BUILD_TOOLS OFF)       # the tools are built on Linux

# What test programs can do here besides the back ends (linux.cmake): under
# Wine, on the X server it shows its windows on.
set(ZN_TEST_OFFERS processes locales stderr display library_tests)

# Windows finds a program's DLLs beside it: every program and DLL in bin/,
# named as Windows names them (zngame.dll), import libraries in lib/
# (libzngame.dll.a, as MinGW names them).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_SHARED_LIBRARY_PREFIX "")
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

# zn_dll_resources(TARGET DESCRIPTION): the version resource of one of the
# library's DLLs, from the project's version.
function(zn_dll_resources target description)
  zngame_add_windows_resources(${target} VERSION ${PROJECT_VERSION} PRODUCT zngame DESCRIPTION "${description}")
endfunction()
