# cmake -DBUILD_DIR=... -DCOMPONENT=... -DFOLDER=... -DSTRIP=... -DSTAGE=... -DZIP=... -P ZnZipPackage.cmake
#
# Installs one component of the build into a fresh staging folder, strips its
# programs and DLLs (MinGW's C++ runtime DLL alone carries some 20 MB of
# debugging information), and zips FOLDER, which the component fills.
foreach(var BUILD_DIR COMPONENT FOLDER STRIP STAGE ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ZnZipPackage.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${COMPONENT} --prefix ${STAGE}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Written under another name first: a zip that is there is a whole one.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.part --format=zip -- ${FOLDER}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${ZIP}.part ${ZIP})
message(STATUS "${ZIP}")
