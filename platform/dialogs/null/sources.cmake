# No GUI back end (the browser, until dialogs are drawn in HTML there): every
# dialog goes to the headless back end, shown to nobody.
target_sources(znmfc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GuiBackend.cpp)
