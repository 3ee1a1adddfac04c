# scores_check_value_test, on both platforms: what the table of CheckValueTest
# must store, its check value computed here by CMake's own MD5 from the
# configured fixed texts.
include(${PROJECT_SOURCE_DIR}/scores/ScoreKeys.cmake)
set(zn_table_text "Zoë?1200?20070620194712?Ann?900?20070621080509")
string(MD5 zn_check "${ZN_HIGHSCORE_CHECK_HEAD}${zn_table_text}${ZN_HIGHSCORE_CHECK_TAIL}")
zn_test(NAME scores_check_value_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/CheckValueTest.cpp LIBS zngame)
target_compile_definitions(scores_check_value_test PRIVATE
  ZN_EXPECTED_TABLE_TEXT="${zn_table_text}" ZN_EXPECTED_CHECK_VALUE="${zn_check}")
