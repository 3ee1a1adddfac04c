# Build for the browser (WebAssembly) with Debian's emscripten package:
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/web.cmake \
#         -DZN_WEB_DEPS="build-web-deps/googletest-1.12.1-0.2;..."
#
# ZN_WEB_DEPS lists the folders (include/, lib/) of what `./dev web` built
# with emscripten from Debian's sources; packages are found only there and
# in emscripten's own system root. Test programs run under node.
# node runs the test programs (built for node: cmake/platforms/web.cmake).
# Its own fetch stays off: emscripten's loader would take it for a browser's
# and ask it for the .wasm file by path, which it cannot fetch. (Set before
# emscripten's file, which would otherwise choose plain node.)
find_program(ZN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZN_NODE};--no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's JavaScript optimiser (run at every link) finds Debian's acorn
# only through NODE_PATH; ./dev sets it.
if(NOT "$ENV{NODE_PATH}" MATCHES "/usr/share/nodejs")
  message(FATAL_ERROR "emscripten needs NODE_PATH=/usr/share/nodejs (where node-acorn is) to link; ./dev web sets it")
endif()

# The checks CMake compiles while configuring see the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZN_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH ${ZN_WEB_DEPS})
# pkg-config reads only their .pc files, never the machine's own.
set(zn_web_pkgconfig)
foreach(dep ${ZN_WEB_DEPS})
  list(APPEND zn_web_pkgconfig ${dep}/lib/pkgconfig)
endforeach()
list(JOIN zn_web_pkgconfig ":" zn_web_pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} "${zn_web_pkgconfig}")
set(ENV{PKG_CONFIG_PATH} "")

# WebAssembly threads in every object (std::thread is pthreads, a page must be
# cross-origin isolated: docs/web.md), and C++ exceptions caught as they are
# on the other platforms (emscripten turns catching off by default).
set(CMAKE_C_FLAGS_INIT "-pthread")
set(CMAKE_CXX_FLAGS_INIT "-pthread -fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread -fexceptions -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth")

