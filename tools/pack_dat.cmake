# Packs the pictures of ART_DIR into OUTPUT with DAT, in the order their names sort.
# The palette's file name holds "palette"; dat takes every other file as a picture. The palette
# goes in as the object's own bytes, written by PALETTE_TOOL, so that its pad bytes are ours: dat
# takes a file that is no picture as it stands.
file(GLOB pictures LIST_DIRECTORIES false ${ART_DIR}/*.bmp)
list(SORT pictures)
file(REMOVE ${OUTPUT})

# -n0 keeps the order of adding, -s1 leaves out the grabber's information object.
function(add_objects type files)
  execute_process(COMMAND ${DAT} -a -n0 -s1 -c0 -bpp 8 -t ${type} ${OUTPUT} ${files}
                  RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "dat could not add ${files}")
  endif()
endfunction()

# dat takes one object kind per call, so consecutive files of one kind go together.
set(run "")
set(run_type "")
foreach(file IN LISTS pictures)
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "palette")
    set(type PAL)
    string(REGEX REPLACE "\\.bmp$" ".pal" object "${file}")
    execute_process(COMMAND ${PALETTE_TOOL} ${file} ${object} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "no palette object from ${file}")
    endif()
    set(file "${object}")
  else()
    set(type BMP)
  endif()
  if(run AND NOT type STREQUAL run_type)
    add_objects(${run_type} "${run}")
    set(run "")
  endif()
  list(APPEND run "${file}")
  set(run_type ${type})
endforeach()
if(run)
  add_objects(${run_type} "${run}")
endif()
