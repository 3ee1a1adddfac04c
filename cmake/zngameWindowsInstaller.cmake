# zngame_add_windows_installer(NAME TARGET GAME "My Game" VERSION 1.2.0
#   PUBLISHER "My Studio" EXE mygame.exe [APP_NAME name] [COMPONENT c]
#   [FOLDER dir] [ICON file.ico] [OUTPUT file.exe] [DEPENDS target ...])
#
# (Needs zngameWindowsResources.cmake, included before it.)
# A build target TARGET that makes the game's installer with NSIS (makensis)
# from what `cmake --install` puts in FOLDER (default ".") of install
# component COMPONENT (default CMake's "Unspecified"): every program and DLL
# stripped, and signed when ZN_SIGN_PFX names a certificate (below). EXE is
# the game's program in that folder; APP_NAME the name it gives its
# application object (default GAME), which names its data folder
# (%APPDATA%\<APP_NAME>) and settings key (HKCU\Software\<APP_NAME>). The
# installer is OUTPUT (default <build>/<TARGET>.exe).
#
# The installer installs for the current user without administrator rights
# (%LOCALAPPDATA%\Programs\<GAME>), or for all users with /ALLUSERS (run as
# administrator); /S is silent, /D=FOLDER chooses the folder. It adds a
# Start-menu entry and an "Apps & features" entry; installing again upgrades
# in place and keeps the player's data. The uninstaller removes exactly what
# was installed, and the player's data only when asked (/REMOVEDATA when
# silent).
#
# Signing: the environment of the build names the PKCS#12 certificate
# (ZN_SIGN_PFX), a file holding its password (ZN_SIGN_PASSWORD_FILE) and
# optionally an RFC 3161 time-stamping server (ZN_SIGN_TIMESTAMP); osslsigncode
# signs the programs, DLLs, the uninstaller and the installer.
function(zngame_add_windows_installer)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;GAME;VERSION;PUBLISHER;EXE;APP_NAME;COMPONENT;FOLDER;ICON;OUTPUT"
                        "DEPENDS")
  foreach(needed NAME GAME VERSION PUBLISHER EXE)
    if(NOT arg_${needed})
      message(FATAL_ERROR "zngame_add_windows_installer: ${needed} is needed")
    endif()
  endforeach()
  # The installer's own version resource takes four numbers.
  zngame_windows_version_numbers("${arg_VERSION}" numbers zngame_add_windows_installer)
  list(JOIN numbers "." version4)
  if(NOT arg_APP_NAME)
    set(arg_APP_NAME "${arg_GAME}")
  endif()
  if(NOT arg_COMPONENT)
    set(arg_COMPONENT Unspecified)
  endif()
  if(NOT arg_FOLDER)
    set(arg_FOLDER .)
  endif()
  if(NOT arg_OUTPUT)
    set(arg_OUTPUT ${CMAKE_BINARY_DIR}/${arg_NAME}.exe)
  endif()
  set(icon)
  if(arg_ICON)
    get_filename_component(icon_path "${arg_ICON}" ABSOLUTE)
    set(icon -DICON=${icon_path})
  endif()
  set(strip ${CMAKE_STRIP})
  if(NOT strip)
    find_program(ZNGAME_STRIP NAMES x86_64-w64-mingw32-strip strip REQUIRED)
    set(strip ${ZNGAME_STRIP})
  endif()
  add_custom_target(${arg_NAME}
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCOMPONENT=${arg_COMPONENT} -DFOLDER=${arg_FOLDER}
            -DSTRIP=${strip} -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}-stage -DGAME=${arg_GAME}
            -DAPP_NAME=${arg_APP_NAME} -DVERSION=${arg_VERSION} -DVERSION4=${version4} -DPUBLISHER=${arg_PUBLISHER} -DEXE=${arg_EXE}
            -DOUTPUT=${arg_OUTPUT} ${icon} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ZnNsisInstaller.cmake
    DEPENDS ${arg_DEPENDS}
    COMMENT "Making the installer ${arg_OUTPUT}"
    VERBATIM)
endfunction()
