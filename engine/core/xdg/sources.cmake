# Pages, documents and mails opened with xdg-open and xdg-email.
target_sources(zncore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DesktopLaunch.cpp)
