# Fails when a source of the Windows build (our own, tests aside) opens files
# through the ANSI code page: CreateFileA, fopen, _open, LoadLibraryA, the
# other A functions that take a file name, or a std::fstream or
# std::filesystem::path made from narrow text. There the library's UTF-8 names
# turn to "?" and "C:\Spiele für Zoë\" is never found; files go through
# CreateFileW, _wfopen, ZnCreateFileUtf8 or PathFromUtf8.
#
#   cmake -DCOMPILE_COMMANDS=build-windows/compile_commands.json -DSOURCE_DIR=. -P NarrowFileCalls.cmake
file(READ ${COMPILE_COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(sources)
foreach(i RANGE ${last})
  string(JSON source GET "${commands}" ${i} file)
  cmake_path(ABSOLUTE_PATH source NORMALIZE)
  cmake_path(IS_PREFIX SOURCE_DIR "${source}" NORMALIZE ours)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
  if(ours AND NOT relative MATCHES "^(tests|build[^/]*|bench)/")
    list(APPEND sources ${source})
    # The header beside it, where inline code may live.
    string(REGEX REPLACE "\\.(cpp|c)$" ".h" header "${source}")
    if(EXISTS ${header})
      list(APPEND sources ${header})
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES sources)

set(b "(^|[^A-Za-z0-9_])")  # a word starts here
set(narrow
  "${b}(CreateFileA|LoadLibraryA|LoadLibraryExA|FindFirstFileA|FindFirstFileExA|GetFileAttributesA|GetFileAttributesExA|DeleteFileA|MoveFileA|MoveFileExA|CopyFileA|ReplaceFileA|CreateDirectoryA|RemoveDirectoryA|ShellExecuteA|GetModuleFileNameA|SHGetFolderPathA|GetFullPathNameA|OpenFile)[ \t]*\\("
  "${b}(std::)?(fopen|freopen|_open|_sopen|_sopen_s|fopen_s|_stat|_stat64|_access|_unlink)[ \t]*\\("
  "${b}(std::)?(remove|rename)[ \t]*\\([^,]*$"
  "${b}LoadLibrary[ \t]*\\("
  "${b}std::(i|o)?fstream[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({]"
  "filesystem::path[ \t]*[({]")
set(found 0)
foreach(source ${sources})
  file(STRINGS ${source} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")  # what comments say is no call
    string(REGEX REPLACE "^ZNWIN32_API .*$" "" code "${code}")  # nor is declaring the platform's function
    foreach(pattern ${narrow})
      if(code MATCHES "${pattern}" AND NOT code MATCHES "PathFromUtf8|WideFromUtf8|wstring|L\"")
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
        message("${relative}:${n}: a file named in the ANSI code page: ${line}")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
list(LENGTH sources scanned)
if(found)
  message(FATAL_ERROR "${found} narrow file calls in ${scanned} sources of the Windows build")
endif()
message("no narrow file call in ${scanned} sources of the Windows build")
