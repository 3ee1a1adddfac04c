# The one place where the build picks the platform: ZN_TARGET_PLATFORM names
# the choice file cmake/platforms/<platform>.cmake, which names every back end
# of that platform (see docs/architecture.md). The layers' CMakeLists.txt take
# the back-end folders it names with zn_add_backends() and never ask which
# platform this is.
if(WIN32)
  set(zn_default_platform windows)
elseif(EMSCRIPTEN)
  set(zn_default_platform web)
else()
  set(zn_default_platform linux)
endif()
set(ZN_TARGET_PLATFORM ${zn_default_platform} CACHE STRING "The platform: the choice file cmake/platforms/<this>.cmake")
if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/platforms/${ZN_TARGET_PLATFORM}.cmake)
  message(FATAL_ERROR "No choice file cmake/platforms/${ZN_TARGET_PLATFORM}.cmake for ZN_TARGET_PLATFORM")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/platforms/${ZN_TARGET_PLATFORM}.cmake)

# The shared platform headers (platform/system/WinTypes.h, ...) include the
# chosen back ends' headers by the names this header gives.
configure_file(${PROJECT_SOURCE_DIR}/platform/Backends.h.in ${PROJECT_BINARY_DIR}/generated/platform/Backends.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)

# zn_add_backends(VAR...): in a layer's CMakeLists.txt, after its targets, the
# back ends the choice file named in these variables: each named folder's
# sources.cmake (beside this CMakeLists.txt), once however many jobs it does.
macro(zn_add_backends)
  set(zn_backend_dirs)
  foreach(zn_backend_var ${ARGN})
    if(NOT DEFINED ${zn_backend_var})
      message(FATAL_ERROR "cmake/platforms/${ZN_TARGET_PLATFORM}.cmake names no back end in ${zn_backend_var}")
    endif()
    list(APPEND zn_backend_dirs ${${zn_backend_var}})
  endforeach()
  list(REMOVE_DUPLICATES zn_backend_dirs)
  foreach(zn_backend_dir IN LISTS zn_backend_dirs)
    include(${CMAKE_CURRENT_SOURCE_DIR}/${zn_backend_dir}/sources.cmake)
  endforeach()
endmacro()

# zn_dll_resources(TARGET DESCRIPTION): the version resource of one of the
# library's shared libraries, where the platform has them (its choice file
# defines the function); nothing elsewhere.
if(NOT COMMAND zn_dll_resources)
  function(zn_dll_resources target description)
  endfunction()
endif()
