# Runs a QtTest program built for Windows under Wine and shows its log: there QtTest's log reaches
# the terminal only through a file.
#   cmake -DWINE=... -DTEST=... -DLOG=... [-DFUNCTIONS=a,b] -P RunQtTest.cmake
# FUNCTIONS names the test functions to run, all of them when it is not given. Where the
# environment names a screen size in NORVANE_WINE_DESKTOP (1280x900), the program runs in a Wine
# desktop of that size with a taskbar, as on a Windows screen: a copy of it named after LOG, which
# Wine's settings send there alone.
string(REPLACE "," ";" FUNCTIONS "${FUNCTIONS}")
file(REMOVE ${LOG})
if(DEFINED ENV{NORVANE_WINE_DESKTOP})
  get_filename_component(folder ${LOG} DIRECTORY)
  get_filename_component(name ${LOG} NAME_WE)
  set(program ${folder}/${name}.exe)
  if(NOT program STREQUAL TEST)
    file(COPY_FILE ${TEST} ${program})
    set(TEST ${program})
  endif()
  # In the registry's 64-bit view, which the 64-bit programs read: where Debian's 32-bit Wine is
  # installed, `wine reg` is the 32-bit reg, which writes the 32-bit one.
  set(wine_key "HKCU\\Software\\Wine")
  execute_process(COMMAND ${WINE} reg add "${wine_key}\\AppDefaults\\${name}.exe\\Explorer"
    /v Desktop /d ${name} /f /reg:64 OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${WINE} reg add "${wine_key}\\Explorer\\Desktops"
    /v ${name} /d $ENV{NORVANE_WINE_DESKTOP} /f /reg:64 OUTPUT_QUIET ERROR_QUIET)
endif()
execute_process(COMMAND ${WINE} ${TEST} ${FUNCTIONS} -o ${LOG},txt RESULT_VARIABLE result)
if(EXISTS ${LOG})
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${LOG})
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST} ended with ${result}")
endif()
