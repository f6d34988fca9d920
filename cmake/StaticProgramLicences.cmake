# Writes the part of the CD's licence folder for a program that links its libraries in
# statically, LIZENZEN/Windows for spieldex.exe or LIZENZEN/Linux for the CD's spieldex: for
# each library it links in (cmake/windows-components.txt, cmake/linux-components.txt) its
# version, its notice (the Debian copyright file, copied whole), the licence texts that
# notice names, and an index in German, with the LGPL-3's offer for Qt linked statically:
# Qt's source and the program's objects (spieldex-neu-binden.tar.xz, made beside) to link it
# anew with another Qt.
#
# Run with cmake -P, with PART (Windows or Linux), CD (the CD folder) and SOURCES (the folder
# of the Debian source trees the libraries were built from) set; or included with them set.

cmake_minimum_required(VERSION 3.25)

if(PART STREQUAL "Windows")
  set(program spieldex.exe)
  set(program_kind "des Windows-Programms")
  set(qt_build "mit mingw-w64 (Debian-Paket g++-mingw-w64-x86-64-posix) statisch, mit Core,
   Gui, Widgets und dem Windows-Plattform-Plugin")
  set(relinked "spieldex-neu-binden/spieldex.exe neu. Mit unserer Qt entsteht dabei Byte für Byte
   das Programm dieser CD.")
elseif(PART STREQUAL "Linux")
  set(program spieldex)
  set(program_kind "des Linux-Programms")
  set(qt_build "mit dem GCC von Debian 12 statisch, mit Core, Gui, Widgets, D-Bus
   und dem xcb-Plattform-Plugin")
  set(relinked "spieldex-neu-binden/spieldex neu, so wie es gepackt auf dieser CD liegt (das
   kleine Startprogramm, dahinter das mit xz gepackte Programm); spieldex-neu-binden/
   spieldex.ungepackt ist dasselbe Programm ungepackt und läuft ebenso an seiner Stelle.
   Mit unserer Qt entsteht dabei Byte für Byte das Programm dieser CD.")
else()
  message(FATAL_ERROR "StaticProgramLicences: PART must be Windows or Linux")
endif()
string(TOLOWER ${PART} part_name)
set(dir ${CD}/LIZENZEN/${PART})
file(MAKE_DIRECTORY ${dir})
if(NOT EXISTS ${dir}/spieldex-neu-binden.tar.xz)
  message(FATAL_ERROR "StaticProgramLicences: ${dir}/spieldex-neu-binden.tar.xz is missing")
endif()
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/${part_name}-components.txt lines REGEX "^[a-z]")

set(written spieldex-neu-binden.tar.xz)
set(common_licences)
set(entries "")
foreach(line ${lines})
  if(NOT line MATCHES "^([a-z]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$")
    message(FATAL_ERROR "StaticProgramLicences: a line of ${part_name}-components.txt is not four fields: ${line}")
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(what ${CMAKE_MATCH_3})
  set(licence ${CMAKE_MATCH_4})
  if(kind STREQUAL "source")
    file(GLOB trees LIST_DIRECTORIES true ${SOURCES}/${name}-*/debian)
    list(LENGTH trees found)
    if(NOT found EQUAL 1)
      message(FATAL_ERROR "StaticProgramLicences: ${found} source trees of ${name} in ${SOURCES}, one expected")
    endif()
    set(copyright ${trees}/copyright)
    file(STRINGS ${trees}/changelog first LIMIT_COUNT 1)
    if(NOT first MATCHES "^[^ ]+ \\(([^)]+)\\)")
      message(FATAL_ERROR "StaticProgramLicences: no version in ${trees}/changelog")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(origin "gebaut aus dem Debian-Quellpaket ${name}, Version ${version}")
    set(source_line "apt-get source ${name}=${version}")
    set(version_${name} ${version})
  else()
    set(copyright /usr/share/doc/${name}/copyright)
    execute_process(COMMAND dpkg-query -W "-f=\${Version}\t\${source:Package}\t\${source:Version}" ${name}
      OUTPUT_VARIABLE query RESULT_VARIABLE failed)
    if(failed OR NOT query MATCHES "^([^\t]+)\t([^\t]+)\t([^\t]+)$")
      message(FATAL_ERROR "StaticProgramLicences: dpkg-query knows no package ${name}")
    endif()
    set(origin "aus dem Debian-Paket ${name}, Version ${CMAKE_MATCH_1}")
    set(source_line "apt-get source ${CMAKE_MATCH_2}=${CMAKE_MATCH_3}")
  endif()
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "StaticProgramLicences: ${name} has no copyright file (${copyright})")
  endif()
  file(COPY_FILE ${copyright} ${dir}/${name}.txt)
  list(APPEND written ${name}.txt)
  file(READ ${copyright} text)
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9+_.-]*[A-Za-z0-9+]" named "${text}")
  list(APPEND common_licences ${named})
  string(APPEND entries "
${what}
  ${origin}
  Lizenz:    ${licence}
  Hinweise:  ${name}.txt
  Quelltext: ${source_line}
")
endforeach()

# Qt's LGPL-3 and the GPL-3 it builds on always go with it.
list(APPEND common_licences /usr/share/common-licenses/LGPL-3 /usr/share/common-licenses/GPL-3)
include(${CMAKE_CURRENT_LIST_DIR}/LicenceTexts.cmake)
copy_licence_texts(${dir} licence_texts ${common_licences})
list(APPEND written ${licence_texts})
list(JOIN licence_texts " " licence_list)

set(title "Lizenzen ${program_kind} ${program}")
string(REGEX REPLACE "." "=" underline "${title}")
file(WRITE ${dir}/UEBERSICHT.txt "${title}
${underline}

${program} ist ein einziges Programm: die Bibliotheken unten sind fest hineingebunden
(statisch). Sie sind freie Software anderer Autoren; die Urheberrechts- und Lizenzhinweise
jeder stehen vollständig in der unter \"Hinweise\" genannten Datei dieses Ordners, die Texte
der dort genannten Lizenzen in den gleichnamigen Dateien:

    ${licence_list}

Den Quelltext einer jeden erhalten Sie auf einem Debian-12-System mit dem unter \"Quelltext\"
genannten Befehl (nach einem deb-src-Eintrag für das Debian-Archiv) oder im Archiv aller
Debian-Pakete, https://snapshot.debian.org/.


Qt und die LGPL-3: eine eigene Qt an ihrer Stelle
-------------------------------------------------

Qt steht unter der GNU Lesser General Public License Version 3 (LGPL-3.txt, die auf der
GPL-3.txt aufbaut). Weil Qt fest in ${program} steckt, liegt hier alles, was Sie brauchen,
um das Programm mit einer eigenen, auch geänderten Qt neu zu binden:

1. Den Quelltext dieser Qt: apt-get source qt6-base=${version_qt6-base} (siehe unten). Gebaut
   wurde er ${qt_build}; jede Qt 6.4 mit diesen Teilen passt.
2. spieldex-neu-binden.tar.xz: alle übrigen Objekte und Bibliotheken des Programms, so wie
   sie gebunden wurden, und binden.sh mit dem Befehl dazu. Auspacken, dann

       sh spieldex-neu-binden/binden.sh /pfad/zu/ihrer/qt

   bindet ${relinked}

Sie dürfen ${program} für den eigenen Gebrauch ändern und, um solche Änderungen zu
prüfen, zurückentwickeln (Reverse Engineering).


Die Bestandteile
----------------
${entries}")
list(APPEND written UEBERSICHT.txt)

include(${CMAKE_CURRENT_LIST_DIR}/KeepOnly.cmake)
keep_only(${dir} ${written})

# The CD's index points here, whichever layout ran last.
include(${CMAKE_CURRENT_LIST_DIR}/LicencePointers.cmake)
file(READ ${CD}/LIZENZEN/UEBERSICHT.txt index)
string(FIND "${index}" "${${part_name}_pointer}" at)
if(at EQUAL -1)
  file(APPEND ${CD}/LIZENZEN/UEBERSICHT.txt "${${part_name}_pointer}")
endif()
