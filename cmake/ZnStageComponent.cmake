# Included by the packaging scripts (ZnZipPackage.cmake, ZnNsisInstaller.cmake),
# run with cmake -P at build time.

# zn_stage_component(BUILD_DIR COMPONENT STRIP STAGE): installs one component
# of the build into a fresh folder STAGE, strips its programs and DLLs
# (MinGW's C++ runtime DLL alone carries some 20 MB of debugging information)
# and signs them (zn_sign_files).
function(zn_stage_component build_dir component strip stage)
  file(REMOVE_RECURSE ${stage})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${build_dir} --component ${component} --prefix ${stage}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE binaries ${stage}/*.exe ${stage}/*.dll)
  foreach(binary IN LISTS binaries)
    execute_process(COMMAND ${strip} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  zn_sign_files(${binaries})
endfunction()

# zn_signing(OUT_VAR): the osslsigncode command line that signs a file given
# after it ("-in F -out G"), or empty when the build is not signed. The
# certificate comes from the environment: ZN_SIGN_PFX (a PKCS#12 file), its
# password in the file ZN_SIGN_PASSWORD_FILE (never on a command line), and
# optionally ZN_SIGN_TIMESTAMP (an RFC 3161 time-stamping server's address).
function(zn_signing out)
  set(command)
  if(DEFINED ENV{ZN_SIGN_PFX} AND NOT "$ENV{ZN_SIGN_PFX}" STREQUAL "")
    find_program(ZN_OSSLSIGNCODE osslsigncode REQUIRED)
    set(command ${ZN_OSSLSIGNCODE} sign -pkcs12 $ENV{ZN_SIGN_PFX} -h sha256)
    if(DEFINED ENV{ZN_SIGN_PASSWORD_FILE} AND NOT "$ENV{ZN_SIGN_PASSWORD_FILE}" STREQUAL "")
      list(APPEND command -readpass $ENV{ZN_SIGN_PASSWORD_FILE})
    endif()
    if(DEFINED ENV{ZN_SIGN_NAME} AND NOT "$ENV{ZN_SIGN_NAME}" STREQUAL "")
      list(APPEND command -n $ENV{ZN_SIGN_NAME})
    endif()
    if(DEFINED ENV{ZN_SIGN_TIMESTAMP} AND NOT "$ENV{ZN_SIGN_TIMESTAMP}" STREQUAL "")
      list(APPEND command -ts $ENV{ZN_SIGN_TIMESTAMP})
    endif()
  endif()
  set(${out} "${command}" PARENT_SCOPE)
endfunction()

# zn_sign_files(FILE ...): signs each file in place when the build is signed.
function(zn_sign_files)
  zn_signing(sign)
  if(NOT sign)
    return()
  endif()
  foreach(file IN LISTS ARGN)
    execute_process(COMMAND ${sign} -in ${file} -out ${file}.signed
      RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(failed)
      file(REMOVE ${file}.signed)
      message(FATAL_ERROR "signing ${file} failed:\n${said}")
    endif()
    file(RENAME ${file}.signed ${file})
  endforeach()
endfunction()

# zn_say_signed(WHAT): one line saying whether WHAT is signed.
function(zn_say_signed what)
  zn_signing(sign)
  if(sign)
    message(STATUS "${what}: signed with $ENV{ZN_SIGN_PFX}")
  else()
    message(STATUS "${what}: not signed (./dev windows-package --sign FILE.pfx signs it)")
  endif()
endfunction()
