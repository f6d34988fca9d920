# Lays out what makes the CD folder run on a reader's machine that has none of the build's
# packages: the program, Qt's German translations and the fonts the page and the dialogs use,
# and the licence notices of all of it in LIZENZEN. Two programs can stand there:
#
# - the build for this machine's, on Debian's shared Qt (make demo): without its debug
#   information, with the shared libraries it loads beyond a base desktop system in lib/
#   and the xcb platform plugin with a qt.conf;
# - the CD's own (make cd, PACKED set): the launcher with the program compressed behind it,
#   on our static Qt, which loads nothing beyond a base desktop system, so lib/, the plugin
#   and qt.conf go; its licences, with what relinks it with another Qt, go to LIZENZEN/Linux.
#
cmake_minimum_required(VERSION 3.25)

# Run with cmake -P and: EXE (the built program), CD (the CD folder), QT_TRANSLATIONS
# (folder), QMPACK (tools/qmpack), FONTS (folder of the Liberation fonts), FONT_LICENCE; for the build for this
# machine XCB_PLUGIN, STRIP, PATCHELF; for the CD's own program PACKED (its packed file),
# KIT (the objects to relink it with) and SOURCES (the Debian source trees built).

# What a base desktop system provides is left to the reader's machine; the list is shared
# with the test that runs the CD without the build's libraries.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/base-system-libraries.txt base_system REGEX "^[^#]")

if(PACKED)
  set(needed PACKED KIT SOURCES)
else()
  set(needed XCB_PLUGIN STRIP PATCHELF)
endif()
foreach(var EXE CD QT_TRANSLATIONS QMPACK FONTS FONT_LICENCE ${needed})
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DeployCd: ${var} is not set")
  endif()
endforeach()
file(MAKE_DIRECTORY ${CD}/translations ${CD}/fonts)
include(${CMAKE_CURRENT_LIST_DIR}/KeepOnly.cmake)

if(PACKED)
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${EXE}
    RESOLVED_DEPENDENCIES_VAR beyond_base
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    PRE_EXCLUDE_REGEXES ${base_system} "^linux-vdso"
    POST_EXCLUDE_REGEXES "^/lib64/ld-linux")
  if(beyond_base OR unresolved)
    message(FATAL_ERROR "DeployCd: the CD's program loads what a base desktop system lacks: ${beyond_base} ${unresolved}")
  endif()
  file(COPY_FILE ${PACKED} ${CD}/spieldex ONLY_IF_DIFFERENT)
  file(CHMOD ${CD}/spieldex PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  file(REMOVE_RECURSE ${CD}/lib ${CD}/plugins ${CD}/qt.conf)
  set(carried_files)
else()
  set(lib_dir ${CD}/lib)
  set(plugin_dir ${CD}/plugins/platforms)
  file(MAKE_DIRECTORY ${lib_dir} ${plugin_dir})

  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${EXE}
    MODULES ${XCB_PLUGIN}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    PRE_EXCLUDE_REGEXES ${base_system} "^linux-vdso"
    POST_EXCLUDE_REGEXES "^/lib64/ld-linux")
  if(unresolved)
    message(FATAL_ERROR "DeployCd: cannot find ${unresolved}")
  endif()

  # A run path, set on a copy: the libraries find each other, the plugin finds them, and the
  # program finds them beside itself, wherever the CD is mounted.
  function(copy_with_run_path source target run_path)
    get_filename_component(name ${target} NAME)
    get_filename_component(dir ${target} DIRECTORY)
    file(COPY_FILE ${source} ${target}.part)
    execute_process(COMMAND ${STRIP} --strip-debug ${target}.part RESULT_VARIABLE failed)
    if(NOT failed)
      execute_process(COMMAND ${PATCHELF} --set-rpath ${run_path} ${target}.part RESULT_VARIABLE failed)
    endif()
    if(failed)
      message(FATAL_ERROR "DeployCd: cannot prepare ${name}")
    endif()
    file(RENAME ${target}.part ${target})
  endfunction()

  set(bundled)
  set(carried_files)
  foreach(library ${resolved})
    get_filename_component(name ${library} NAME)
    list(APPEND bundled ${name})
    list(APPEND carried_files "${library}|lib/${name}")
    # Keep what is there unless the system's copy is newer.
    if(NOT EXISTS ${lib_dir}/${name} OR ${library} IS_NEWER_THAN ${lib_dir}/${name})
      copy_with_run_path(${library} ${lib_dir}/${name} "$ORIGIN")
    endif()
  endforeach()
  # Libraries of an earlier layout that the program no longer loads go.
  keep_only(${lib_dir} ${bundled})

  get_filename_component(plugin_name ${XCB_PLUGIN} NAME)
  copy_with_run_path(${XCB_PLUGIN} ${plugin_dir}/${plugin_name} "$ORIGIN/../../lib")
  copy_with_run_path(${EXE} ${CD}/spieldex "$ORIGIN/lib")

  file(WRITE ${CD}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
  list(APPEND carried_files "${XCB_PLUGIN}|plugins/platforms/${plugin_name}")
  # This program links nothing in statically.
  file(REMOVE_RECURSE ${CD}/LIZENZEN/Linux)
endif()
# Qt's German texts compressed, as both programs read them: a third of the bytes for a start
# from the disc to read.
execute_process(COMMAND ${QMPACK} ${QT_TRANSLATIONS}/qtbase_de.qm ${CD}/translations/qtbase_de.qm.z RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "DeployCd: cannot pack Qt's German texts")
endif()
keep_only(${CD}/translations qtbase_de.qm.z)
list(APPEND carried_files "${QT_TRANSLATIONS}/qtbase_de.qm|translations/qtbase_de.qm.z")
# Upright faces only: nothing the program shows is set in italics, and every face on the
# CD is read at each start. Each as TrueType, for Windows, and as WOFF2, the same face in a
# third of the bytes, which the Linux program reads where the system's FreeType can.
find_program(WOFF2_COMPRESS woff2_compress REQUIRED)
foreach(face LiberationSans-Regular LiberationSans-Bold)
  file(COPY_FILE ${FONTS}/${face}.ttf ${CD}/fonts/${face}.ttf ONLY_IF_DIFFERENT)
  if(NOT EXISTS ${CD}/fonts/${face}.woff2 OR ${CD}/fonts/${face}.ttf IS_NEWER_THAN ${CD}/fonts/${face}.woff2)
    execute_process(COMMAND ${WOFF2_COMPRESS} ${CD}/fonts/${face}.ttf OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "DeployCd: cannot make ${face}.woff2")
    endif()
  endif()
  list(APPEND carried_files "${FONTS}/${face}.ttf|fonts/${face}.ttf" "${FONTS}/${face}.ttf|fonts/${face}.woff2")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/CdLicences.cmake)
if(PACKED)
  file(MAKE_DIRECTORY ${CD}/LIZENZEN/Linux)
  file(COPY_FILE ${KIT} ${CD}/LIZENZEN/Linux/spieldex-neu-binden.tar.xz ONLY_IF_DIFFERENT)
  set(PART Linux)
  include(${CMAKE_CURRENT_LIST_DIR}/StaticProgramLicences.cmake)
endif()
file(COPY_FILE ${FONT_LICENCE} ${CD}/fonts/LICENSE-Liberation.txt)
# The font configuration the program starts with: no folder of the machine's, and of the
# rules only slight hinting. The program registers the faces beside it, so the page and
# the dialogs look the same on every machine, and no font set-up of the machine is read
# before the first page.
file(WRITE ${CD}/fonts/fonts.conf [=[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <!-- Spieldex draws with the faces in this folder alone, registered at its start. -->
  <!-- Slight hinting, as desktops set it: without it, digits stand unevenly apart. -->
  <match target="pattern">
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
  </match>
</fontconfig>
]=])
