# The browser (WebAssembly, built with emscripten: cmake/toolchains/web.cmake).
# The shape of this file is described in linux.cmake. So far the layers up to
# the render kernel and the sound library; the library and the demo are not
# built here yet (ZN_BUILD_GAME, docs/web.md).
set(ZN_PLATFORM posix)  # the tests' support: POSIX, as emscripten's C library offers it

# platform/system (libznwin32): the Win32 functions the library calls.
set(ZN_SYSTEM_TYPES posix)         # base types and records, system time (libc)
set(ZN_SYSTEM_FILE_MAPPING posix)  # read-only file mapping (mmap: a copy in the browser)
set(ZN_SYSTEM_REGISTRY sqlite)     # the settings registry, one file as on Linux (SQLite 3, built from Debian's source)

# platform/dialogs (libznmfc): the GUI framework's back ends.
set(ZN_DIALOGS_GUI null)            # none yet: every dialog goes to the headless back end
set(ZN_DIALOGS_MODULE emscripten)   # one WebAssembly module: all code is the program's

# engine/core (libzncore, zntext).
set(ZN_CORE_FILES emscripten)    # files, folders, UTF-8 paths on the virtual file system (libc), locks between threads
set(ZN_CORE_HTTP null)           # HTTP client: none yet, every request "Connection failed."
set(ZN_CORE_DIGEST nettle)       # MD5 (nettle, built from Debian's source)
set(ZN_CORE_LAUNCH emscripten)   # opening pages and mails (window.open in the page)
set(ZN_CORE_NUMBERS emscripten)  # numbers read without the locale (strtod: no floating from_chars there)
set(ZN_CORE_SAVED_FILES idbfs)  # the home folder kept in IndexedDB, copied back after each save

# engine/render (libznvexel): SDL2 and SDL2_image built from Debian's source,
# SDL drawing into the page's canvas through WebGL.
set(ZN_RENDER_WINDOW sdl)          # window, game loop, input (SDL2's browser back end)
set(ZN_RENDER_DRAWING sdl)         # sprite drawing (SDL2's renderer, WebGL)
set(ZN_RENDER_IMAGES sdl)          # image files (SDL2_image's built-in decoders)
set(ZN_RENDER_DISPLAY emscripten)  # no display to lose; full screen is the page's

# engine/sound: none yet (SDL2_mixer is not built for the browser).
set(ZN_SOUND_DEVICE null)

set(ZN_BUILD_GAME ON)    # the library and the demo (headless dialogs, null sound, SDL drawing)
set(ZN_BUILD_TOOLS OFF)  # the tools are built on Linux
set(ZN_INSTALL OFF)      # no installed package: a game ships as a page

# What test programs can do here besides the back ends (linux.cmake): none of
# it. One WebAssembly program under node starts no other process, has the C
# locale alone and no FIFOs, writes stderr to node's own stream, shows no
# window. The library builds here, but its test folders do not yet say what
# of theirs needs more than node gives (library_tests: docs/web.md).
set(ZN_TEST_OFFERS)

# Every library is a static one (emscripten links one module); what a test
# program needs under node is in tests/web/CMakeLists.txt.
