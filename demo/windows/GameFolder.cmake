# The demo on Windows. Its build folder is a complete game folder: the
# executable (a windowed program, no console), its data and every DLL it
# needs, so that it runs from there (./dev windows-demo). `zndemo_package`
# makes the zip a player unpacks and starts on a Windows machine with nothing
# else installed: that folder, stripped, under "Gem Catcher/"
# (build-windows/GemCatcher-windows-x64.zip).
set_target_properties(zndemo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} WIN32_EXECUTABLE ON)
zngame_add_runtime_dlls(zndemo)
# Its version (the game's, with the build number of version.dat), icon and
# manifest, as Explorer and Windows read them.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/data/version.dat zn_demo_build)
string(STRIP "${zn_demo_build}" zn_demo_build)
zngame_add_windows_resources(zndemo VERSION 1.0.0.${zn_demo_build} PRODUCT "Gem Catcher"
  DESCRIPTION "Gem Catcher, the zngame demo" ICON ${CMAKE_CURRENT_SOURCE_DIR}/windows/zndemo.ico)

# What the zip holds: the "demo" part of the installation, which a plain
# `cmake --install` leaves out.
set(zn_demo_folder "Gem Catcher")
install(TARGETS zndemo RUNTIME DESTINATION ${zn_demo_folder} COMPONENT demo EXCLUDE_FROM_ALL)
zngame_install_runtime_dlls(zndemo DESTINATION ${zn_demo_folder} COMPONENT demo EXCLUDE_FROM_ALL)
foreach(file IN LISTS ZN_DEMO_DATA)
  get_filename_component(dir "${zn_demo_folder}/${file}" DIRECTORY)
  install(FILES data/${file} DESTINATION ${dir} COMPONENT demo EXCLUDE_FROM_ALL)
endforeach()
list(TRANSFORM ZN_PARTICLE_IMAGES PREPEND ${PROJECT_SOURCE_DIR}/particles/basic/ OUTPUT_VARIABLE zn_demo_shapes)
install(FILES ${zn_demo_shapes} DESTINATION ${zn_demo_folder}/particles/basic COMPONENT demo EXCLUDE_FROM_ALL)

# The licences of the MinGW runtime DLLs shipped with it, as Debian gives
# them (winpthreads' licence asks for its notice in every copy).
foreach(package gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev)
  if(EXISTS /usr/share/doc/${package}/copyright)
    install(FILES /usr/share/doc/${package}/copyright DESTINATION "${zn_demo_folder}/Licenses"
      RENAME ${package}.txt COMPONENT demo EXCLUDE_FROM_ALL)
  endif()
endforeach()

set(ZN_DEMO_PACKAGE ${PROJECT_BINARY_DIR}/GemCatcher-windows-x64.zip CACHE INTERNAL "the demo's zip")
add_custom_target(zndemo_package
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DCOMPONENT=demo -DFOLDER=${zn_demo_folder}
          -DSTRIP=${CMAKE_STRIP} -DSTAGE=${PROJECT_BINARY_DIR}/zndemo-package -DZIP=${ZN_DEMO_PACKAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/ZnZipPackage.cmake
  DEPENDS zndemo
  COMMENT "Packing the demo into ${ZN_DEMO_PACKAGE}"
  VERBATIM)

# The installer a player runs (build-windows/GemCatcher-setup.exe).
set(ZN_DEMO_INSTALLER ${PROJECT_BINARY_DIR}/GemCatcher-setup.exe CACHE INTERNAL "the demo's installer")
zngame_add_windows_installer(NAME zndemo_installer GAME "Gem Catcher" VERSION 1.0.0.${zn_demo_build}
  PUBLISHER "zngame" EXE zndemo.exe COMPONENT demo FOLDER ${zn_demo_folder}
  ICON ${CMAKE_CURRENT_SOURCE_DIR}/windows/zndemo.ico OUTPUT ${ZN_DEMO_INSTALLER} DEPENDS zndemo)
