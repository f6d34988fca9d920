# copy_licence_texts(DIR OUT PATH...): copies each of the /usr/share/common-licenses texts
# named (once, in name order, those that exist) into DIR as NAME.txt; OUT gets their file
# names.
function(copy_licence_texts dir out)
  set(paths ${ARGN})
  list(REMOVE_DUPLICATES paths)
  list(SORT paths)
  set(texts)
  foreach(path ${paths})
    if(EXISTS ${path})
      get_filename_component(name ${path} NAME)
      file(REAL_PATH ${path} real)
      file(COPY_FILE ${real} ${dir}/${name}.txt)
      list(APPEND texts ${name}.txt)
    endif()
  endforeach()
  set(${out} ${texts} PARENT_SCOPE)
endfunction()
