# zngame_add_windows_resources(TARGET VERSION 1.2.3[.4] [PRODUCT name]
#   [DESCRIPTION text] [COMPANY text] [COPYRIGHT text] [ICON file.ico])
#
# Gives a Windows program or DLL what Explorer and Windows read from it: a
# version resource (FileVersion, ProductName ... as "Properties > Details"
# shows them) and, for a program, its icon and an application manifest:
# common controls 6 (visual styles), per-monitor DPI awareness (v2, the
# dialogs scale with the monitor), Windows 10 and 11 as the supported systems,
# long paths, and no elevation (asInvoker). Texts are UTF-8.
# The resources are compiled with the toolchain's windres (CMAKE_RC_COMPILER,
# else x86_64-w64-mingw32-windres), so the game's project needs no RC language.
# zngame_windows_version_numbers(VERSION OUT_VAR WHO): the four numbers
# Windows keeps a version as (1.2 is 1;2;0;0); a fatal error naming WHO for
# anything but one to four numbers.
function(zngame_windows_version_numbers version out who)
  if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
    message(FATAL_ERROR "${who}: VERSION is 1 to 4 numbers (1.2.3), not '${version}'")
  endif()
  string(REPLACE "." ";" numbers "${version}")
  list(LENGTH numbers n)
  while(n LESS 4)
    list(APPEND numbers 0)
    math(EXPR n "${n} + 1")
  endwhile()
  set(${out} ${numbers} PARENT_SCOPE)
endfunction()

function(zngame_add_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION;PRODUCT;DESCRIPTION;COMPANY;COPYRIGHT;ICON" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zngame_add_windows_resources: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  zngame_windows_version_numbers("${arg_VERSION}" numbers zngame_add_windows_resources)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
    message(FATAL_ERROR "zngame_add_windows_resources: ${target} is neither a program nor a DLL")
  endif()
  set(windres ${CMAKE_RC_COMPILER})
  if(NOT windres)
    find_program(ZNGAME_WINDRES NAMES x86_64-w64-mingw32-windres windres REQUIRED)
    set(windres ${ZNGAME_WINDRES})
  endif()

  # Four numbers for the binary fields, the text as given for the others.
  list(JOIN numbers "," ZN_RC_VERSION_NUMBERS)
  list(JOIN numbers "." ZN_RC_VERSION_DOTTED)
  set(ZN_RC_VERSION_TEXT ${arg_VERSION})
  if(NOT arg_PRODUCT)
    set(arg_PRODUCT ${target})
  endif()
  if(NOT arg_DESCRIPTION)
    set(arg_DESCRIPTION ${arg_PRODUCT})
  endif()
  # Texts between the .rc file's double quotes: a quote is written twice.
  foreach(field PRODUCT DESCRIPTION COMPANY COPYRIGHT)
    string(REPLACE "\"" "\"\"" ZN_RC_${field} "${arg_${field}}")
  endforeach()
  set(ZN_RC_NAME ${target})
  set(ZN_RC_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  string(MAKE_C_IDENTIFIER "${target}" ZN_RC_IDENTITY)

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(depends)
  set(ZN_RC_EXTRA "")
  if(type STREQUAL "EXECUTABLE")
    set(ZN_RC_FILE_TYPE 1)  # VFT_APP
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/zngame.manifest.in ${dir}/app.manifest @ONLY)
    # 1 and 24: the process's manifest (CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST).
    string(APPEND ZN_RC_EXTRA "1 24 \"app.manifest\"\n")
    list(APPEND depends ${dir}/app.manifest)
    if(arg_ICON)
      get_filename_component(icon "${arg_ICON}" ABSOLUTE)
      configure_file(${icon} ${dir}/app.ico COPYONLY)
      # The first icon is the one Explorer, the taskbar and the window show.
      string(APPEND ZN_RC_EXTRA "1 ICON \"app.ico\"\n")
      list(APPEND depends ${dir}/app.ico)
    endif()
  else()
    set(ZN_RC_FILE_TYPE 2)  # VFT_DLL
    if(arg_ICON)
      message(FATAL_ERROR "zngame_add_windows_resources: ICON is for programs")
    endif()
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/zngameResources.rc.in ${dir}/resources.rc.in @ONLY)
  file(GENERATE OUTPUT ${dir}/resources.rc INPUT ${dir}/resources.rc.in)
  add_custom_command(OUTPUT ${dir}/resources.obj
    COMMAND ${windres} --codepage=65001 -I ${dir} -O coff -i ${dir}/resources.rc -o ${dir}/resources.obj
    DEPENDS ${dir}/resources.rc ${depends}
    COMMENT "Windows resources of ${target}"
    VERBATIM)
  set_source_files_properties(${dir}/resources.obj PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${dir}/resources.obj)
endfunction()
