# Folders are libraries, and a library's include lines are granted by what it links. A folder's grant is
# an include directory holding a single link named after the folder, so `#include "ui/GUIManager.h"`
# resolves only for targets given the ui folder, never through a repository-wide include path.
# A nested folder ("platform/mesh") gets a grant of its own that reaches only that folder.
# Which folder may use which is written once, in cmake/layers.json; both builds read it here.
function(bombtag_include_folder target scope folder)
  string(REPLACE "/" "_" grant_name ${folder})
  set(grant ${CMAKE_BINARY_DIR}/include/${grant_name})
  get_filename_component(link_parent ${grant}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${grant}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${grant})
endfunction()

set(BOMBTAG_LAYERS_FILE ${CMAKE_SOURCE_DIR}/cmake/layers.json)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BOMBTAG_LAYERS_FILE})
file(READ ${BOMBTAG_LAYERS_FILE} bombtag_layers_json)

# Reads the description into global properties: the folders, lowest first (BOMBTAG_FOLDERS), and per
# folder its library (BOMBTAG_LIBRARY_<folder>) and the folders it uses (BOMBTAG_USES_<folder>).
function(bombtag_read_layers)
  set(folders)
  string(JSON layer_count LENGTH "${bombtag_layers_json}" layers)
  math(EXPR last_layer "${layer_count} - 1")
  foreach(l RANGE ${last_layer})
    string(JSON folder_count LENGTH "${bombtag_layers_json}" layers ${l})
    math(EXPR last_folder "${folder_count} - 1")
    foreach(f RANGE ${last_folder})
      string(JSON folder GET "${bombtag_layers_json}" layers ${l} ${f} folder)
      string(JSON library GET "${bombtag_layers_json}" layers ${l} ${f} library)
      string(JSON use_count LENGTH "${bombtag_layers_json}" layers ${l} ${f} uses)
      set(uses)
      if(use_count GREATER 0)
        math(EXPR last_use "${use_count} - 1")
        foreach(u RANGE ${last_use})
          string(JSON used GET "${bombtag_layers_json}" layers ${l} ${f} uses ${u})
          list(APPEND uses ${used})
        endforeach()
      endif()
      list(APPEND folders ${folder})
      set_property(GLOBAL PROPERTY BOMBTAG_LIBRARY_${folder} ${library})
      set_property(GLOBAL PROPERTY BOMBTAG_USES_${folder} ${uses})
    endforeach()
  endforeach()
  set_property(GLOBAL PROPERTY BOMBTAG_FOLDERS ${folders})
endfunction()
bombtag_read_layers()

# The libraries of the folders `folder` uses, as the description names them.
function(bombtag_used_libraries folder out)
  get_property(uses GLOBAL PROPERTY BOMBTAG_USES_${folder})
  set(libraries)
  foreach(used ${uses})
    get_property(library GLOBAL PROPERTY BOMBTAG_LIBRARY_${used})
    list(APPEND libraries ${library})
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# The build runs the folder check before any folder library compiles, so an include the layers do not
# allow (a relative one that leaves its folder among them, which the compiler would resolve on its own)
# fails the build as well as the test.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND AND NOT TARGET bombtag_layer_check)
  get_property(checked_folders GLOBAL PROPERTY BOMBTAG_FOLDERS)
  set(checked_sources)
  foreach(folder ${checked_folders})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND checked_sources ${folder_sources})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/folder_graph.py --quiet ${CMAKE_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked_sources} ${CMAKE_SOURCE_DIR}/tools/folder_graph.py ${BOMBTAG_LAYERS_FILE}
    COMMENT "Checking the folders' include lines against cmake/layers.json" VERBATIM)
  add_custom_target(bombtag_layer_check DEPENDS ${stamp})
endif()

# The library of one folder, named as the description names it: every .cpp beneath it (a nested folder
# that is a layer of its own and a backend folder the build leaves out excepted), its own include
# grant, and the libraries of the folders it uses, which pass their grants on. Further sources to leave
# out may follow EXCLUDE.
function(bombtag_folder_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  get_property(library GLOBAL PROPERTY BOMBTAG_LIBRARY_${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  get_property(all_folders GLOBAL PROPERTY BOMBTAG_FOLDERS)
  foreach(other ${all_folders})
    string(FIND "${other}" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  foreach(left_out ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${left_out}/")
  endforeach()
  add_library(${library} STATIC ${sources})
  bombtag_include_folder(${library} PUBLIC ${folder})
  bombtag_used_libraries(${folder} used)
  target_link_libraries(${library} PUBLIC ${used})
  if(TARGET bombtag_layer_check)
    add_dependencies(${library} bombtag_layer_check)
  endif()
endfunction()
