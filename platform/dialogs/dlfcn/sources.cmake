# Which module (program or shared library) a piece of code is in, from the
# dynamic loader.
target_sources(znmfc_module PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModuleIdentity.cpp)
target_link_libraries(znmfc_module PRIVATE ${CMAKE_DL_LIBS})
