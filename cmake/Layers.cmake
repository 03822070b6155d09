# Folders are libraries, and a library's include lines are granted by what it links. A folder's grant is
# an include directory holding a single link named after the folder, so `#include "ui/GUIManager.h"`
# resolves only for targets given the ui folder, never through a repository-wide include path.
# A nested folder ("platform/mesh") gets a grant of its own that reaches only that folder.
function(bombtag_include_folder target scope folder)
  string(REPLACE "/" "_" grant_name ${folder})
  set(grant ${CMAKE_BINARY_DIR}/include/${grant_name})
  get_filename_component(link_parent ${grant}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${grant}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${grant})
endfunction()

# The library of one game folder: every .cpp beneath it, its own include grant, and the libraries it may
# use (those below it), which pass their grants on.
function(bombtag_folder_library folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(bombtag_${folder} STATIC ${sources})
  bombtag_include_folder(bombtag_${folder} PUBLIC ${folder})
  target_link_libraries(bombtag_${folder} PUBLIC ${ARGN})
endfunction()
