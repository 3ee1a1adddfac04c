# The message, yes/no and question dialogs. Like the templates they are an
# object library, linked into the game library and into their own tests.
add_library(zngame_small_dialogs OBJECT
  ${CMAKE_CURRENT_LIST_DIR}/MessageDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YesNoDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZnQuestionDlg.cpp
)
target_link_libraries(zngame_small_dialogs PUBLIC znmfc zncore)
zn_warnings(zngame_small_dialogs)
target_sources(zngame PRIVATE $<TARGET_OBJECTS:zngame_small_dialogs>)
