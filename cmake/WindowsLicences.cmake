# Writes the Windows program's part of the CD's licence folder, LIZENZEN/Windows: for each
# library spieldex.exe links in (cmake/windows-components.txt) its version, its notice (the
# Debian copyright file, copied whole), the licence texts that notice names, and an index in
# German, with the LGPL-3's offer for Qt linked statically: Qt's source and the program's
# objects (spieldex-neu-binden.tar.xz, made beside) to link it anew with another Qt.
#
# Run with cmake -P, with CD (the CD folder) and SOURCES (the folder of the Debian source
# trees the Windows libraries were built from) set.

cmake_minimum_required(VERSION 3.25)

set(dir ${CD}/LIZENZEN/Windows)
file(MAKE_DIRECTORY ${dir})
if(NOT EXISTS ${dir}/spieldex-neu-binden.tar.xz)
  message(FATAL_ERROR "WindowsLicences: ${dir}/spieldex-neu-binden.tar.xz is missing")
endif()
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/windows-components.txt lines REGEX "^[a-z]")

set(written spieldex-neu-binden.tar.xz)
set(common_licences)
set(entries "")
foreach(line ${lines})
  if(NOT line MATCHES "^([a-z]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$")
    message(FATAL_ERROR "WindowsLicences: a line of windows-components.txt is not four fields: ${line}")
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(what ${CMAKE_MATCH_3})
  set(licence ${CMAKE_MATCH_4})
  if(kind STREQUAL "source")
    file(GLOB trees LIST_DIRECTORIES true ${SOURCES}/${name}-*/debian)
    list(LENGTH trees found)
    if(NOT found EQUAL 1)
      message(FATAL_ERROR "WindowsLicences: ${found} source trees of ${name} in ${SOURCES}, one expected")
    endif()
    set(copyright ${trees}/copyright)
    file(STRINGS ${trees}/changelog first LIMIT_COUNT 1)
    if(NOT first MATCHES "^[^ ]+ \\(([^)]+)\\)")
      message(FATAL_ERROR "WindowsLicences: no version in ${trees}/changelog")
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
      message(FATAL_ERROR "WindowsLicences: dpkg-query knows no package ${name}")
    endif()
    set(origin "aus dem Debian-Paket ${name}, Version ${CMAKE_MATCH_1}")
    set(source_line "apt-get source ${CMAKE_MATCH_2}=${CMAKE_MATCH_3}")
  endif()
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "WindowsLicences: ${name} has no copyright file (${copyright})")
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

file(WRITE ${dir}/UEBERSICHT.txt "Lizenzen des Windows-Programms spieldex.exe
===========================================

spieldex.exe ist ein einziges Programm: die Bibliotheken unten sind fest hineingebunden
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
GPL-3.txt aufbaut). Weil Qt fest in spieldex.exe steckt, liegt hier alles, was Sie brauchen,
um das Programm mit einer eigenen, auch geänderten Qt neu zu binden:

1. Den Quelltext dieser Qt: apt-get source qt6-base=${version_qt6-base} (siehe unten). Gebaut
   wurde er mit mingw-w64 (Debian-Paket g++-mingw-w64-x86-64-posix) statisch, mit Core,
   Gui, Widgets und dem Windows-Plattform-Plugin; jede Qt 6.4 mit diesen Teilen passt.
2. spieldex-neu-binden.tar.xz: alle übrigen Objekte und Bibliotheken des Programms, so wie
   sie gebunden wurden, und binden.sh mit dem Befehl dazu. Auspacken, dann

       sh spieldex-neu-binden/binden.sh /pfad/zu/ihrer/qt

   bindet spieldex-neu-binden/spieldex.exe neu. Mit unserer Qt entsteht dabei Byte für Byte
   das Programm dieser CD.

Sie dürfen spieldex.exe für den eigenen Gebrauch ändern und, um solche Änderungen zu
prüfen, zurückentwickeln (Reverse Engineering).


Die Bestandteile
----------------
${entries}")
list(APPEND written UEBERSICHT.txt)

include(${CMAKE_CURRENT_LIST_DIR}/KeepOnly.cmake)
keep_only(${dir} ${written})

# The CD's index points here, whichever of the two programs' layouts ran last.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsPointer.cmake)
file(READ ${CD}/LIZENZEN/UEBERSICHT.txt index)
string(FIND "${index}" "${windows_pointer}" at)
if(at EQUAL -1)
  file(APPEND ${CD}/LIZENZEN/UEBERSICHT.txt "${windows_pointer}")
endif()
