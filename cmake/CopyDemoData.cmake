# Puts the CD folder's tables, fallback picture and screenshots beside the developer build's
# program, each where the CD folder's is newer: what an editor changed there stays until the
# CD's own changes (a new demo CD).
# Run with cmake -P and CD (the developer build's program folder), DATA_FROM (the CD folder).
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE pictures LIST_DIRECTORIES false RELATIVE ${DATA_FROM} ${DATA_FROM}/DATA/*)
foreach(name spdex_d.cds spdex_t.cds spdexpic.bmp ${pictures})
  # A copy is younger than its source, so it is left until the source changes.
  if(NOT EXISTS ${CD}/${name} OR ${DATA_FROM}/${name} IS_NEWER_THAN ${CD}/${name})
    get_filename_component(folder ${CD}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${DATA_FROM}/${name} ${CD}/${name})
  endif()
endforeach()
