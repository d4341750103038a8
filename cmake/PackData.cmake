# Packs data.cfl at build time from the data files named in FILES and in the list files of LISTS
# (one path a line, written by the generators when they run), and writes every packed path, one a
# line, to FILE_LIST for the tests that pack archives of their own from the real data.
# cmake -DCFLTOOL=<cfltool> -DARCHIVE=<data.cfl> -DFILE_LIST=<list> -DFILES=<a|b|...>
#       -DLISTS=<a|b|...> -P PackData.cmake
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" lists "${LISTS}")
set(packed "")
foreach(list_file ${lists})
  file(STRINGS ${list_file} listed)
  list(APPEND packed ${listed})
endforeach()
list(APPEND packed ${files})
list(JOIN packed "\n" text)
file(WRITE ${FILE_LIST} "${text}\n")
execute_process(COMMAND ${CFLTOOL} pack ${ARCHIVE} ${packed} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cfltool could not pack ${ARCHIVE}")
endif()
