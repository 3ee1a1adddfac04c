# The SDL window in a page: no display connection to lose, and the page
# itself makes the canvas cover the screen.
target_sources(znvexel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PageDisplay.cpp
)
