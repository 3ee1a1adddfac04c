# Dialogs in real windows on X11, drawn by FLTK; BackendChoice.cpp picks FLTK
# when there is a display, and headless when ZN_DIALOG_BACKEND asks for it.
find_package(FLTK REQUIRED)
find_package(Fontconfig REQUIRED)
add_library(znmfc_fltk STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FltkBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFallback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLayout.cpp
)
target_include_directories(znmfc_fltk SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(znmfc_fltk PRIVATE ${FLTK_BASE_LIBRARY} X11 Fontconfig::Fontconfig zntext)
zn_warnings(znmfc_fltk)
target_sources(znmfc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BackendChoice.cpp)
target_link_libraries(znmfc PRIVATE znmfc_fltk)

# Test support: saving a shown dialog as a PNG image (under a display).
find_package(PNG REQUIRED)
add_library(znmfc_testing STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/testing/DialogScreenshot.cpp
)
target_link_libraries(znmfc_testing PUBLIC znmfc PRIVATE PNG::PNG)
zn_warnings(znmfc_testing)
