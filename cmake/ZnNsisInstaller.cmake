# cmake -DBUILD_DIR=... -DCOMPONENT=... -DFOLDER=... -DSTRIP=... -DSTAGE=...
#       -DGAME=... -DAPP_NAME=... -DVERSION=... -DVERSION4=a.b.c.d -DPUBLISHER=... -DEXE=...
#       -DOUTPUT=... [-DICON=...] -P ZnNsisInstaller.cmake
#
# The installer of one component of the build (zngame_add_windows_installer):
# the component staged, stripped and signed (ZnStageComponent.cmake), FOLDER
# of it made into an installer by makensis from zngameInstaller.nsi, which is
# signed too when the build is.
foreach(var BUILD_DIR COMPONENT FOLDER STRIP STAGE GAME APP_NAME VERSION VERSION4 PUBLISHER EXE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ZnNsisInstaller.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/ZnStageComponent.cmake)
find_program(ZN_MAKENSIS makensis REQUIRED)

file(REMOVE ${OUTPUT})
zn_stage_component(${BUILD_DIR} ${COMPONENT} ${STRIP} ${STAGE})
set(root ${STAGE}/${FOLDER})
if(NOT EXISTS ${root}/${EXE})
  message(FATAL_ERROR "ZnNsisInstaller.cmake: the component puts no ${EXE} in ${FOLDER}")
endif()

# What the installer puts where, and what the uninstaller takes away again:
# exactly these files and, once empty, their folders (never a folder's other
# contents: the player may have chosen a folder of their own).
file(GLOB_RECURSE files RELATIVE ${root} ${root}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(folders)
set(bytes 0)
set(current "-")
foreach(file IN LISTS files)
  get_filename_component(dir "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_dir "${dir}")
  string(REPLACE "/" "\\" windows_file "${file}")
  if(NOT dir STREQUAL current)
    string(APPEND install "SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
    set(current "${dir}")
  endif()
  string(APPEND install "File \"${root}/${file}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
  while(dir)
    list(APPEND folders "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  file(SIZE ${root}/${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)  # the deepest first
foreach(dir IN LISTS folders)
  string(REPLACE "/" "\\" windows_dir "${dir}")
  string(APPEND uninstall "RMDir \"$INSTDIR\\${windows_dir}\"\n")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
file(WRITE ${STAGE}/install-files.nsh "${install}")
file(WRITE ${STAGE}/uninstall-files.nsh "${uninstall}")

set(defines -DGAME=${GAME} -DAPP_NAME=${APP_NAME} -DVERSION=${VERSION} -DVERSION4=${VERSION4}
  -DPUBLISHER=${PUBLISHER} -DEXE=${EXE} -DOUTFILE=${OUTPUT}.part -DFILES=${STAGE}/install-files.nsh
  -DUNFILES=${STAGE}/uninstall-files.nsh -DSIZE_KB=${kilobytes})
if(ICON)
  list(APPEND defines -DICON=${ICON})
endif()
set(ENV{ZN_SIGN_NAME} "${GAME}")
zn_signing(sign)
if(sign)
  list(TRANSFORM sign PREPEND "\"")
  list(TRANSFORM sign APPEND "\"")
  list(JOIN sign " " sign_line)
  list(APPEND defines "-DSIGN=${sign_line}")
endif()
execute_process(COMMAND ${ZN_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${defines} ${CMAKE_CURRENT_LIST_DIR}/zngameInstaller.nsi
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "makensis failed:\n${said}")
endif()
zn_sign_files(${OUTPUT}.part)
# Renamed once whole: an installer that is there is a complete one.
file(RENAME ${OUTPUT}.part ${OUTPUT})
message(STATUS "${OUTPUT}")
zn_say_signed("the installer, its programs and DLLs")
