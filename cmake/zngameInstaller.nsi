; The installer of a game (zngame_add_windows_installer): made by makensis
; with the game's facts defined on its command line (GAME, VERSION,
; VERSION4, PUBLISHER, EXE, APP_NAME, OUTFILE, FILES,
; UNFILES, SIZE_KB, and ICON and SIGN when given). APP_NAME is the name
; the game gives its application object: its data folder and settings key.
;
; For the current user by default, without administrator rights, into
; %LOCALAPPDATA%\Programs\<game>; for all users (into Program Files, run as
; administrator) with /ALLUSERS. /S installs silently, /D=FOLDER chooses the
; folder. Installing again over an installation replaces its program files
; and keeps the player's data (%APPDATA%\<game> and the registry settings).
; The uninstaller removes the program files, the Start-menu entry and the
; "Apps & features" entry; the player's data goes only when the player says
; so (asked, or /REMOVEDATA when silent).
; A 64-bit installer for a 64-bit game: it runs where the game does.
Target amd64-unicode
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Name "${GAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${GAME}"
BrandingText "${GAME} ${VERSION}"
!ifdef ICON
  Icon "${ICON}"
  UninstallIcon "${ICON}"
!endif
!ifdef SIGN
  ; The uninstaller is made while the installer is: signed then.
  !uninstfinalize '${SIGN} -in "%1" -out "%1.signed" && mv "%1.signed" "%1"'
!endif

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${GAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${GAME} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_NAME}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ; $R3: whether the folder is still the default one (no /D=).
  SetShellVarContext current
  StrCpy $R3 0
  ${If} $INSTDIR == "$LOCALAPPDATA\Programs\${GAME}"
    StrCpy $R3 1
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    SetShellVarContext all
    ${If} $R3 == 1
      StrCpy $INSTDIR "$PROGRAMFILES64\${GAME}"
    ${EndIf}
  ${EndIf}
  ; An upgrade goes where the installed version is.
  ReadRegStr $R2 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R2 != ""
  ${AndIf} $R3 == 1
    StrCpy $INSTDIR $R2
  ${EndIf}
FunctionEnd

Section "${GAME}"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${GAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${GAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  ; Installed for all users when the machine's entry names this folder.
  ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R2 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${GAME}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The player's players, scores and settings are the player's own.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVEDATA" $R1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Also remove your players, high scores and settings of ${GAME}?" /SD IDNO IDYES remove
    Goto done
  ${EndIf}
  remove:
  SetShellVarContext current
  RMDir /r "$APPDATA\${APP_NAME}"
  DeleteRegKey HKCU "Software\${APP_NAME}"
  done:
SectionEnd
