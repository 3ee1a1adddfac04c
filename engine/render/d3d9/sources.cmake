# Sprite drawing with Direct3D 9.
target_sources(znvexel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/D3d9RenderTarget.cpp)
target_link_libraries(znvexel PRIVATE d3d9)
