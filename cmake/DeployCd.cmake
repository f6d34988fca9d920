# Lays out what makes a program folder run on a reader's machine that has none of the build's
# packages: Qt's German translations and the fonts the page and the dialogs use, the licence
# notices of all of it in LIZENZEN, and a Linux program, in one of three ways:
#
# - the CD folder's shared part (neither EXE nor PACKED set), which the build for this
#   machine lays out beside the demo tables for the CD's two programs to join;
# - the CD's own program (make cd, PACKED set), into that CD folder: the launcher with the
#   program compressed behind it, on our static Qt, which loads nothing beyond a base desktop
#   system, and what offers it on a Linux desktop (START_FILES); its licences, with what relinks it with another Qt, go to LIZENZEN/Linux, and
#   the rest of the folder is left to the build for this machine;
# - the build for this machine's program, on Debian's shared Qt (EXE set), into a folder of
#   its own (make demo starts it there), with its translations, fonts and licences: without
#   its debug information, with the shared libraries it loads beyond a base desktop system
#   in lib/ and the xcb platform plugin with a qt.conf (CopyDemoData.cmake puts the CD's
#   tables and screenshots beside it).
#
cmake_minimum_required(VERSION 3.25)

# Run with cmake -P and CD (the folder); for the CD's own program EXE, PACKED (its packed
# file), KIT (the objects to relink it with) and SOURCES (the Debian source trees built);
# otherwise QT_TRANSLATIONS (folder), QMPACK (tools/qmpack), FONTS (folder of the Liberation
# fonts), FONT_LICENCE, and for the build for this machine's program EXE (the built
# program), XCB_PLUGIN, STRIP and PATCHELF.

# What a base desktop system provides is left to the reader's machine; the list is shared
# with the test that runs the CD without the build's libraries.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/base-system-libraries.txt base_system REGEX "^[^#]")

if(PACKED)
  set(needed EXE PACKED KIT SOURCES START_FILES)
elseif(EXE)
  set(needed QT_TRANSLATIONS QMPACK FONTS FONT_LICENCE XCB_PLUGIN STRIP PATCHELF)
else()
  set(needed QT_TRANSLATIONS QMPACK FONTS FONT_LICENCE)
endif()
foreach(var CD ${needed})
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DeployCd: ${var} is not set")
  endif()
endforeach()

if(PACKED)
  if(NOT EXISTS ${CD}/LIZENZEN/UEBERSICHT.txt)
    message(FATAL_ERROR "DeployCd: ${CD} is no CD folder laid out by the build for this machine")
  endif()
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
  # The Linux desktop's start file, the disc's name and its icon, at the root: autorun.sh
  # runnable, the others hidden from the reader's view of the disc.
  list(GET START_FILES 0 autorun)
  list(GET START_FILES 1 volume_info)
  list(GET START_FILES 2 volume_icon)
  file(COPY_FILE ${autorun} ${CD}/autorun.sh ONLY_IF_DIFFERENT)
  file(CHMOD ${CD}/autorun.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  file(COPY_FILE ${volume_info} ${CD}/.xdg-volume-info ONLY_IF_DIFFERENT)
  file(COPY_FILE ${volume_icon} ${CD}/.spieldex.png ONLY_IF_DIFFERENT)
  # What the build for this machine laid out here before its program had a folder of its own.
  file(REMOVE_RECURSE ${CD}/lib ${CD}/plugins ${CD}/qt.conf)
  file(MAKE_DIRECTORY ${CD}/LIZENZEN/Linux)
  file(COPY_FILE ${KIT} ${CD}/LIZENZEN/Linux/spieldex-neu-binden.tar.xz ONLY_IF_DIFFERENT)
  set(PART Linux)
  include(${CMAKE_CURRENT_LIST_DIR}/StaticProgramLicences.cmake)
  return()
endif()

file(MAKE_DIRECTORY ${CD}/translations ${CD}/fonts)
include(${CMAKE_CURRENT_LIST_DIR}/KeepOnly.cmake)

if(NOT EXE)
  # The program that the build for this machine laid out here before it had a folder of its
  # own goes with what it loaded; the CD's programs are make cd's and make windows'.
  if(IS_DIRECTORY ${CD}/lib)
    file(REMOVE_RECURSE ${CD}/lib ${CD}/plugins ${CD}/qt.conf ${CD}/spieldex ${CD}/LIZENZEN/Linux)
  endif()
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
