# cmake -DBUILD_DIR=... -DCOMPONENT=... -DFOLDER=... -DSTRIP=... -DSTAGE=... -DZIP=... -P ZnZipPackage.cmake
#
# Installs one component of the build into a fresh staging folder, strips
# and (when a certificate is given) signs its programs and DLLs
# (ZnStageComponent.cmake), and zips FOLDER, which the component fills.
foreach(var BUILD_DIR COMPONENT FOLDER STRIP STAGE ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ZnZipPackage.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/ZnStageComponent.cmake)

file(REMOVE ${ZIP})
zn_stage_component(${BUILD_DIR} ${COMPONENT} ${STRIP} ${STAGE})
# Written under another name first: a zip that is there is a whole one.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.part --format=zip -- ${FOLDER}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${ZIP}.part ${ZIP})
message(STATUS "${ZIP}")
zn_say_signed("its programs and DLLs")
