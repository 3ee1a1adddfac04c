# Image files read with the Windows Imaging Component.
target_sources(znvexel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WicImage.cpp)
target_link_libraries(znvexel PRIVATE windowscodecs ole32 uuid)
