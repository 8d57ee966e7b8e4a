# What makes a Windows program file look finished: its icon, its version information for
# Explorer's properties, and its manifest, compiled into the .exe by windres.

set(NORVANE_WINDOWS_TEMPLATES ${CMAKE_CURRENT_LIST_DIR})
# Windows keeps a version as four numbers; the project's has as many as it names.
set(NORVANE_VERSION_QUAD ${PROJECT_VERSION_MAJOR})
foreach(part MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    string(APPEND NORVANE_VERSION_QUAD ".0")
  else()
    string(APPEND NORVANE_VERSION_QUAD ".${PROJECT_VERSION_${part}}")
  endif()
endforeach()
set(NORVANE_PUBLISHER "The Norvane developers")
# The one icon of the programs and of their installer.
set(NORVANE_WINDOWS_ICON ${PROJECT_BINARY_DIR}/norvane.ico)

# norvane_windows_icon(PICTURE... LARGE PICTURE): the icon, of square PNG pictures. The LARGE one
# is kept as PNG, which is how Windows stores pictures of 256 px; the others become bitmaps, which
# every part of Windows reads.
function(norvane_windows_icon)
  cmake_parse_arguments(PARSE_ARGV 0 ICON "" "LARGE" "")
  find_program(ICOTOOL icotool REQUIRED)
  set(ico ${NORVANE_WINDOWS_ICON})
  add_custom_command(OUTPUT ${ico}
    COMMAND ${ICOTOOL} --create --output=${ico} ${ICON_UNPARSED_ARGUMENTS} --raw=${ICON_LARGE}
    DEPENDS ${ICON_UNPARSED_ARGUMENTS} ${ICON_LARGE} VERBATIM)
endfunction()

# norvane_windows_resources(TARGET DESCRIPTION): the resources of one program; DESCRIPTION is the
# name Explorer and the Task Manager show for it.
function(norvane_windows_resources target description)
  set(PROGRAM ${target})
  set(DESCRIPTION ${description})
  set(MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  string(REPLACE "." "," VERSION_COMMAS ${NORVANE_VERSION_QUAD})
  configure_file(${NORVANE_WINDOWS_TEMPLATES}/program.manifest.in ${MANIFEST} @ONLY)
  configure_file(${NORVANE_WINDOWS_TEMPLATES}/program.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
  # windres reads the icon and the manifest without telling the build.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${NORVANE_WINDOWS_ICON};${MANIFEST}")
endfunction()
