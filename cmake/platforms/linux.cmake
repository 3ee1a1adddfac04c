# Linux: the stand-ins over Linux libraries. Every choice file (one per
# platform, picked by cmake/ZnPlatform.cmake) has this shape:
#   ZN_PLATFORM        the name of the platform's test-support folders
#                      (tests/support/<name>/, tests/realuser/<name>/)
#   ZN_<LAYER>_<JOB>   the back end doing that job: a folder named by the API
#                      it uses, in the layer's folder, whose sources.cmake adds
#                      its sources and system libraries (named in the comment)
#   ZN_BUILD_TOOLS     whether the tools (tools/) are built here
# and whatever else the platform's build needs (output folders, ...).
set(ZN_PLATFORM posix)

# platform/system (libznwin32): the Win32 functions the library calls.
set(ZN_SYSTEM_TYPES posix)         # base types and records, system time (libc)
set(ZN_SYSTEM_FILE_MAPPING posix)  # read-only file mapping (mmap)
set(ZN_SYSTEM_REGISTRY sqlite)     # the settings registry, a file per user (SQLite 3)

# platform/dialogs (libznmfc): the GUI framework's back ends.
set(ZN_DIALOGS_GUI fltk)     # dialogs in real windows (FLTK 1.3, X11, Fontconfig; libpng for screenshots);
                             # ZN_DIALOG_BACKEND=headless, or no display, chooses headless at run time
set(ZN_DIALOGS_MODULE dlfcn) # which module a piece of code belongs to (libdl)

# engine/core (libzncore, zntext).
set(ZN_CORE_FILES posix)     # files, folders, UTF-8 paths (libc)
set(ZN_CORE_HTTP curl)       # HTTP client (libcurl)
set(ZN_CORE_DIGEST nettle)   # MD5 (nettle)
set(ZN_CORE_LAUNCH xdg)      # opening pages, documents and mails (xdg-open, xdg-email)
set(ZN_CORE_NUMBERS charconv)  # numbers read without the locale (std::from_chars)
set(ZN_CORE_SAVED_FILES disk)  # the player's files are on disk once written

# engine/render (libznvexel).
set(ZN_RENDER_WINDOW sdl)    # window, game loop, input (SDL2, X11)
set(ZN_RENDER_DRAWING sdl)   # sprite drawing (SDL2's renderer)
set(ZN_RENDER_IMAGES sdl)    # image files (SDL2_image)
set(ZN_RENDER_DISPLAY x11)   # what the window does on its X display itself

# engine/sound (in libznvexel).
set(ZN_SOUND_DEVICE sdl_mixer)  # sound device (SDL2_mixer, ALSA); ZN_SOUND=null chooses none at run time

set(ZN_BUILD_TOOLS ON)

# What test programs can do here besides the back ends: start and end other
# processes (death tests among them), switch to other C locales, have what
# they write to stderr read, make FIFOs, show windows on an X server; and the
# library's own test folders (app/ ... resources/) are declared for it.
set(ZN_TEST_OFFERS processes locales stderr fifos display library_tests)
