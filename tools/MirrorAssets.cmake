# Lays the source assets out in the build: copies SOURCE into DEST and removes every file an earlier copy
# brought that SOURCE no longer has. Files the generators wrote into DEST (sounds, sprites) were never
# copied, so they stay. MANIFEST keeps the list of copied files between runs.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE copied RELATIVE ${SOURCE} ${SOURCE}/*)
if(EXISTS ${MANIFEST})
  file(STRINGS ${MANIFEST} before)
  foreach(file ${before})
    if(NOT file IN_LIST copied)
      file(REMOVE ${DEST}/${file})
    endif()
  endforeach()
endif()
file(COPY ${SOURCE}/ DESTINATION ${DEST})
list(JOIN copied "\n" listing)
file(WRITE ${MANIFEST} "${listing}\n")
