# Real Win32 dialogs: the framework's half (Win32Backend.cpp) and the
# system's (NativeDialogs.cpp), which alone includes <windows.h>;
# BackendChoice.cpp picks them, or headless when ZN_DIALOG_BACKEND asks for it.
add_library(znmfc_win32 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Win32Backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeDialogs.cpp
)
target_link_libraries(znmfc_win32 PRIVATE comctl32 gdi32 user32)
zn_warnings(znmfc_win32)
target_sources(znmfc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BackendChoice.cpp)
target_link_libraries(znmfc PRIVATE znmfc_win32)

# Which module (program or DLL) a piece of code is in, from the system.
target_sources(znmfc_module PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModuleIdentity.cpp)
# The module state calls back into the framework: on Windows the import
# library comes once more after it.
target_link_libraries(znmfc INTERFACE $<BUILD_INTERFACE:$<TARGET_LINKER_FILE:znmfc>>
                                      $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/lib/${CMAKE_IMPORT_LIBRARY_PREFIX}znmfc${CMAKE_IMPORT_LIBRARY_SUFFIX}>)
