# The CD's Linux program: what it links in rather than loading from the disc at its start.
# Included by the top level of a SPIELDEX_CD_PROGRAM build, after the packages are found.
#
# Linked in: Qt (our static build, with its xcb platform plugin), SQLite, ICU with only the
# collation data the program uses, the xcb extension and utility libraries, and the C++
# runtime. Left to the reader's system: the C library, X11 and xcb themselves, fontconfig,
# FreeType and what FreeType rests on (libpng, zlib), as cmake/base-system-libraries.txt lists.

set(system_libraries /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})

# An imported library of the system, linked from its static archive instead.
function(link_statically target archive)
  if(NOT TARGET ${target})
    return()
  endif()
  if(NOT EXISTS ${system_libraries}/${archive})
    message(FATAL_ERROR "The CD's program needs ${system_libraries}/${archive}")
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${system_libraries}/${archive})
  foreach(config RELEASE RELWITHDEBINFO DEBUG MINSIZEREL NOCONFIG)
    get_target_property(location ${target} IMPORTED_LOCATION_${config})
    if(location)
      set_target_properties(${target} PROPERTIES IMPORTED_LOCATION_${config} ${system_libraries}/${archive})
    endif()
  endforeach()
endfunction()

find_package(Threads REQUIRED)
link_statically(SQLite::SQLite3 libsqlite3.a)
set_property(TARGET SQLite::SQLite3 APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads ${CMAKE_DL_LIBS} m)
link_statically(ICU::uc libicuuc.a)
link_statically(ICU::i18n libicui18n.a)

# ICU's data, cut to what the program's collation needs (cmake/icu-data-items.txt), taken
# from the system's own ICU data library, so the collation keys are those of the system's
# ICU byte for byte.
find_program(ICUPKG icupkg PATHS /usr/sbin /usr/bin REQUIRED)
find_program(GENCCODE genccode PATHS /usr/sbin /usr/bin REQUIRED)
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_VERSION}")
set(icu_data_dir ${CMAKE_BINARY_DIR}/icu-data)
set(icu_package icudt${icu_major}l)
set(icu_items ${PROJECT_SOURCE_DIR}/cmake/icu-data-items.txt)
add_custom_command(OUTPUT ${icu_data_dir}/${icu_package}_dat.S
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${icu_data_dir}/full ${icu_data_dir}/items
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icu_data_dir}/full ${icu_data_dir}/items
  COMMAND ${CMAKE_AR} x ${system_libraries}/libicudata.a ${icu_package}_dat.o
  COMMAND ${CMAKE_OBJCOPY} -O binary --only-section=.rodata ${icu_package}_dat.o full/${icu_package}.dat
  COMMAND ${ICUPKG} -x ${icu_items} -d items full/${icu_package}.dat
  COMMAND ${ICUPKG} -a ${icu_items} -s items new ${icu_package}.dat
  COMMAND ${GENCCODE} -e icudt${icu_major} -a gcc -d . ${icu_package}.dat
  COMMAND ${CMAKE_COMMAND} -E rm -rf full items ${icu_package}_dat.o
  WORKING_DIRECTORY ${icu_data_dir}
  DEPENDS ${icu_items} ${system_libraries}/libicudata.a
  COMMENT "Cutting ICU's data to the program's collation"
  VERBATIM)
file(MAKE_DIRECTORY ${icu_data_dir})
enable_language(ASM)
add_library(spieldex_icu_data STATIC ${icu_data_dir}/${icu_package}_dat.S)
target_link_libraries(ICU::uc INTERFACE spieldex_icu_data ${CMAKE_DL_LIBS} Threads::Threads)

# The xcb platform plugin's extension and utility libraries; libxcb itself is the system's.
foreach(library ICCCM:icccm IMAGE:image KEYSYMS:keysyms RANDR:randr RENDER:render RENDERUTIL:render-util
                SHAPE:shape SHM:shm SYNC:sync XFIXES:xfixes XKB:xkb XINPUT:xinput UTIL:util)
  string(REPLACE ":" ";" parts ${library})
  list(GET parts 0 component)
  list(GET parts 1 name)
  link_statically(XCB::${component} libxcb-${name}.a)
endforeach()
# A static archive names none of what it rests on: xcb-image rests on xcb-util.
if(TARGET XCB::IMAGE)
  set_property(TARGET XCB::IMAGE APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${system_libraries}/libxcb-util.a)
endif()
# xkbcommon-x11 (static, see scripts/build-cd-program.sh) names the xcb extension it rests on
# as the system's shared library: its archive instead.
if(TARGET PkgConfig::XKB_COMMON_X11)
  get_target_property(libraries PkgConfig::XKB_COMMON_X11 INTERFACE_LINK_LIBRARIES)
  list(TRANSFORM libraries REPLACE "^(${system_libraries}/libxcb-[a-z-]+)\\.so$" "\\1.a")
  set_target_properties(PkgConfig::XKB_COMMON_X11 PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
endif()

# The C++ runtime linked in; sections nothing calls dropped; the program's own code
# optimised across its units at the link.
add_link_options(-static-libstdc++ -no-pie -Wl,--gc-sections -Wl,-O1 -Wl,--as-needed)
add_compile_options(-ffunction-sections -fdata-sections)
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
