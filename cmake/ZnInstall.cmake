# What `cmake --install` puts under the prefix: the libraries, the public
# headers (kept in their folders: games include "app/ZnGameApp.h"), the
# built-in particle images, the tools, a CMake package and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Installed libraries find each other, and the tools find the libraries.
foreach(target zngame znvexel zncore znmfc znwin32 znfx scoreserver zndialogview)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  endif()
endforeach()

set(ZN_INSTALL_INCLUDE ${CMAKE_INSTALL_INCLUDEDIR}/zngame)
set(ZN_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/zngame)
set(ZN_INSTALL_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/zngame)

set(zn_libraries zngame znvexel zncore znmfc znwin32)
foreach(extra znmain znmfc_module)
  if(TARGET ${extra})
    list(APPEND zn_libraries ${extra})
  endif()
endforeach()
foreach(lib ${zn_libraries})
  target_include_directories(${lib} INTERFACE $<INSTALL_INTERFACE:${ZN_INSTALL_INCLUDE}>)
endforeach()
install(TARGETS ${zn_libraries} EXPORT zngameTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT zngameTargets NAMESPACE zngame:: DESTINATION ${ZN_INSTALL_CMAKE})

foreach(dir app particles scores players options ui resources engine platform)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${ZN_INSTALL_INCLUDE}
    FILES_MATCHING PATTERN "*.h"
    PATTERN "testing" EXCLUDE)
endforeach()
# The platform's choice of back ends, which the shared platform headers read.
install(FILES ${PROJECT_BINARY_DIR}/generated/platform/Backends.h DESTINATION ${ZN_INSTALL_INCLUDE}/platform)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/particles/basic DESTINATION ${ZN_INSTALL_DATA}/particles
  FILES_MATCHING PATTERN "*.png")

foreach(tool znfx scoreserver zndialogview)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zngameConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zngameConfig.cmake INSTALL_DESTINATION ${ZN_INSTALL_CMAKE}
  PATH_VARS ZN_INSTALL_DATA)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zngameConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zngameConfig.cmake ${PROJECT_BINARY_DIR}/zngameConfigVersion.cmake
  DESTINATION ${ZN_INSTALL_CMAKE})

configure_file(${PROJECT_SOURCE_DIR}/cmake/zngame.pc.in ${PROJECT_BINARY_DIR}/zngame.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zngame.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(ZN_PLATFORM STREQUAL "windows")
  include(ZnInstallWindows)
endif()
