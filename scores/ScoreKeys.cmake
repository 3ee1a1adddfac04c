# The four fixed texts that sign high-score data: two around a table text for its
# check value in the registry, two around the parameter text of a score request.
# The score server must be built (or configured) with the same two request texts.
# A maker sets its own values at configure time; they end up in a generated
# header, never in a command line, a log or a message.
include_guard(GLOBAL)

set(ZN_HIGHSCORE_CHECK_HEAD "NvcBWWNFsCeP7Q93B1SmTkmCiiuyulGLMXr1yRZYfbmkF9" CACHE STRING
    "Text before a high-score table when its check value is computed")
set(ZN_HIGHSCORE_CHECK_TAIL "LIGlfw6C3GjP1X1pXzzGgz2bChXFQ4i53fR8E8cyMA793V" CACHE STRING
    "Text after a high-score table when its check value is computed")
set(ZN_SCORE_SIGN_HEAD "595M4LZzWfoeYlYQPObzh2CCtxjHr43U5CC6vgJjznAJta" CACHE STRING
    "Text before the parameters of a score request when it is signed")
set(ZN_SCORE_SIGN_TAIL "82gKHfBsMPex5wAXQdCQhscHbqGJOkWdIFgJOsezkMHoDy" CACHE STRING
    "Text after the parameters of a score request when it is signed")
mark_as_advanced(ZN_HIGHSCORE_CHECK_HEAD ZN_HIGHSCORE_CHECK_TAIL ZN_SCORE_SIGN_HEAD ZN_SCORE_SIGN_TAIL)

foreach(key ZN_HIGHSCORE_CHECK_HEAD ZN_HIGHSCORE_CHECK_TAIL ZN_SCORE_SIGN_HEAD ZN_SCORE_SIGN_TAIL)
  if(NOT "${${key}}" MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "${key} must be a non-empty text of ASCII letters and digits")
  endif()
endforeach()

# The maker's web site: the connection check goes there and the score page
# ("scoredb/ss1.php") lies below it. A game can name another in game.ini,
# key "ScoreSite" of section "URLS".
set(ZN_SCORE_SITE "http://127.0.0.1:8080/" CACHE STRING
    "Default address of the maker's web site that takes high-score submissions")
if(NOT ZN_SCORE_SITE MATCHES "^https?://[^ ]+/$")
  message(FATAL_ERROR "ZN_SCORE_SITE must be an http:// or https:// address ending with /")
endif()

set(ZN_SCORE_KEYS_DIR ${CMAKE_BINARY_DIR}/generated CACHE INTERNAL "Folder of the generated scores/ScoreKeys.h")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ScoreKeys.h.in ${ZN_SCORE_KEYS_DIR}/scores/ScoreKeys.h @ONLY)
