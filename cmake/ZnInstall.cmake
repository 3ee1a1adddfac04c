# What `cmake --install` puts under the prefix: the libraries, the public
# headers (kept in their folders, with zngame.h at their root: games include
# "zngame.h"), the built-in particle images, the tools, a CMake package and a
# pkg-config file.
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

# The public headers: what a game includes and what those include, nothing
# more. Headers internal to a library and the back ends of either platform
# stay in the source tree. zngame.h, at the include root, is the one a game
# starts from; tests/install checks that each of these compiles on its own.
set(zn_public_headers
  zngame.h
  app/ZnExport.h app/ZnGameApp.h
  ui/ZnGameDialogs.h ui/MessageDlg.h ui/YesNoDlg.h ui/ZnQuestionDlg.h
  options/KEYDEF.h
  particles/MyParticle.h particles/ZnEffect.h particles/ZnEffectLimits.h particles/ZnGenericEffect.h
  particles/ZnGenericParticle.h particles/ZnParticle.h particles/ZnParticleFields.h particles/ZnParticlePool.h
  particles/ZnParticleRecord.h particles/ZnParticleSystem.h particles/ZnRefs.h
  engine/core/CoreExport.h engine/core/CMD5Checksum.h engine/core/CSECTION.h engine/core/GenericHTTPClient.h
  engine/core/LIST.h engine/core/LOCKED.h engine/core/ZnFiles.h engine/core/ZnInifile.h engine/core/ZnMouse.h
  engine/core/ZnPoison.h engine/core/ZnRandom.h engine/core/ZnReg.h engine/core/ZnShell.h engine/core/ZnString.h
  engine/core/ZnThread.h engine/core/ZnWinApp.h
  engine/render/Vexel.h engine/render/ZnEvent.h engine/render/ZnOverlay.h engine/render/ZnRenderTarget.h
  engine/render/ZnSprite.h engine/render/ZnTiledOverlay.h engine/render/ZnVexelApp.h
  engine/sound/SoundExport.h engine/sound/ZnMidi.h engine/sound/ZnSoundEnabledApp.h engine/sound/ZnWave.h
  platform/dialogs/CDIBStatic.h platform/dialogs/CDialog.h platform/dialogs/CHyperLink.h platform/dialogs/CString.h
  platform/dialogs/CWinApp.h platform/dialogs/CWnd.h platform/dialogs/Controls.h platform/dialogs/DialogTemplate.h
  platform/dialogs/MfcExport.h platform/dialogs/WinUser.h)
# The shared platform headers and what they include of this platform's back
# ends (platform/Backends.h, below, names them).
list(APPEND zn_public_headers platform/system/Registry.h platform/system/WinTypes.h
  platform/system/${ZN_SYSTEM_REGISTRY}/Registry.h platform/system/${ZN_SYSTEM_TYPES}/WinTypes.h)
foreach(header IN LISTS zn_public_headers)
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${ZN_INSTALL_INCLUDE}/${dir})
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
