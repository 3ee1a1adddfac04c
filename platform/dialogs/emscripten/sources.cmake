# One WebAssembly module: the libraries are linked into the program.
target_sources(znmfc_module PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModuleIdentity.cpp)
