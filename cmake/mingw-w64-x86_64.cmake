# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (the POSIX
# threads flavour, so that std::thread and std::mutex work):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# Programs built here run on Windows, or under Wine (the tests: see ZnPlatform.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZN_MINGW_TRIPLE}-windres)

# Headers and libraries come from the cross sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine on the build machine.
find_program(ZN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZN_WINE})
endif()
