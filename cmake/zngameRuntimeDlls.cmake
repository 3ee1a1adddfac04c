# Windows finds a program's DLLs in the program's own folder, so a game ships
# with every DLL it needs beside its executable: zngame's own and the MinGW
# C++ runtime (ZNGAME_RUNTIME_DLLS, full paths), which zngame's DLLs share.
# Windows supplies the rest (kernel32, user32, WinHTTP, Direct3D 9 ...).

# zngame_add_runtime_dlls(TARGET): after each build, copies those DLLs
# beside TARGET's executable, so that it runs from its build folder.
function(zngame_add_runtime_dlls target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_RUNTIME_DLLS:${target}> ${ZNGAME_RUNTIME_DLLS} $<TARGET_FILE_DIR:${target}>
    COMMAND_EXPAND_LISTS VERBATIM)
endfunction()

# zngame_install_runtime_dlls(TARGET DESTINATION DIR [install() options ...]):
# installs them into DIR, which should be the folder TARGET is installed to.
function(zngame_install_runtime_dlls target)
  install(FILES $<TARGET_RUNTIME_DLLS:${target}> ${ZNGAME_RUNTIME_DLLS} ${ARGN})
endfunction()
