# The browser build: the same game over WebGL 2, the browser's main loop, touch, OpenAL and the page's
# storage. scripts/web prepares what it needs and passes the places in: the assets the build machine's
# tools generated and a folder holding only Debian's header-only libraries. Bullet and Recast/Detour are
# compiled as the desktop compiles them (cmake/ThirdParty.cmake).
set(BOMBTAG_WEB_ASSETS "" CACHE PATH "The laid-out assets root, generated sounds and sprites included")
set(BOMBTAG_WEB_ICONS "" CACHE PATH "The page's app icons, drawn by the build machine's sprite generator")
set(BOMBTAG_WEB_INCLUDE "" CACHE PATH "A folder holding only GLM, nlohmann-json, stb and CLI11")
set(BOMBTAG_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and its files are written")
foreach(setting BOMBTAG_WEB_ASSETS BOMBTAG_WEB_ICONS BOMBTAG_WEB_INCLUDE)
  if(NOT IS_DIRECTORY "${${setting}}")
    message(FATAL_ERROR "${setting} must name a folder (scripts/web sets it)")
  endif()
endforeach()

# Exceptions carry asset and input errors to the page; the browser's own exception handling keeps them
# cheap where nothing is thrown.
set(web_exceptions -fwasm-exceptions)
add_compile_options(${web_exceptions} -Wno-deprecated-experimental-coroutine)
add_link_options(${web_exceptions})
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/app/web/include ${BOMBTAG_WEB_INCLUDE} ${BOMBTAG_WEB_INCLUDE}/stb)
add_compile_definitions(GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

include(${CMAKE_SOURCE_DIR}/cmake/ThirdParty.cmake)

# GLM is header-only here; the folders link it by the desktop's name.
add_library(bombtag_glm INTERFACE)
add_library(glm::glm ALIAS bombtag_glm)

# The same per-folder libraries with the same include grants as the desktop's, from the one description
# of the layers; platform/CMakeLists.txt picks the browser's backends by their folder.
include(${CMAKE_SOURCE_DIR}/cmake/Layers.cmake)
get_property(bombtag_folders GLOBAL PROPERTY BOMBTAG_FOLDERS)
foreach(folder ${bombtag_folders})
  add_subdirectory(${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder})
endforeach()
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/web/StbLibrary.cpp PROPERTIES COMPILE_OPTIONS -w)

# The page carries the two fonts cut down to the glyphs the game can show (tools/font_glyphs.py says
# which), without the hinting that the game's rasteriser never reads; the desktop keeps the system's
# whole fonts. They keep the system fonts' names, where the game looks for them.
set(font_folder /usr/share/fonts/truetype/dejavu)
function(bombtag_web_fonts target)
  find_program(BOMBTAG_PYFTSUBSET pyftsubset REQUIRED)
  find_program(BOMBTAG_PYTHON3 python3 REQUIRED)
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  set(glyphs ${fonts}/glyphs.txt)
  set(folders ${BOMBTAG_WEB_ASSETS} ${CMAKE_SOURCE_DIR}/ui ${CMAKE_SOURCE_DIR}/core
              ${CMAKE_SOURCE_DIR}/progression ${CMAKE_SOURCE_DIR}/characters)
  set(texts)
  foreach(folder ${folders})
    file(GLOB_RECURSE folder_texts CONFIGURE_DEPENDS ${folder}/*.json ${folder}/*.txt ${folder}/*.cpp ${folder}/*.h)
    list(APPEND texts ${folder_texts})
  endforeach()
  add_custom_command(OUTPUT ${glyphs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND ${BOMBTAG_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/font_glyphs.py ${glyphs} ${folders}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/font_glyphs.py ${texts})
  set(cut)
  foreach(font DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${fonts}/${font}.ttf
      COMMAND ${BOMBTAG_PYFTSUBSET} ${font_folder}/${font}.ttf --text-file=${glyphs} --no-hinting
              --layout-features=kern --drop-tables+=MATH,FFTM --output-file=${fonts}/${font}.ttf
      DEPENDS ${glyphs} ${font_folder}/${font}.ttf)
    list(APPEND cut ${fonts}/${font}.ttf)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${fonts}/${font}.ttf@${font_folder}/${font}.ttf")
  endforeach()
  add_custom_target(${target}_fonts DEPENDS ${cut})
  add_dependencies(${target} ${target}_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${cut})
endfunction()

file(GLOB web_main_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(bombtag ${web_main_sources})
bombtag_include_folder(bombtag PRIVATE app/web)
target_link_libraries(bombtag PRIVATE bombtag_runner)
set_target_properties(bombtag PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BOMBTAG_WEB_SITE})
target_link_options(bombtag PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=['FS','callMain'] -sINVOKE_RUN=0 -lopenal
  "SHELL:--preload-file ${BOMBTAG_WEB_ASSETS}@/assets")
# The data package is made at the link, so a changed asset links again.
file(GLOB_RECURSE web_asset_files CONFIGURE_DEPENDS ${BOMBTAG_WEB_ASSETS}/*)
set_property(TARGET bombtag APPEND PROPERTY LINK_DEPENDS ${web_asset_files})
bombtag_web_fonts(bombtag)

# The page, its loader, manifest, icon and offline cache beside the game.
file(GLOB site_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/site/*)
list(APPEND site_files ${BOMBTAG_WEB_ICONS}/icon-180.png ${BOMBTAG_WEB_ICONS}/icon-192.png
                       ${BOMBTAG_WEB_ICONS}/icon-512.png)
set(site_copies)
foreach(file ${site_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${BOMBTAG_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${BOMBTAG_WEB_SITE}/${name} DEPENDS ${file})
  list(APPEND site_copies ${BOMBTAG_WEB_SITE}/${name})
endforeach()
add_custom_target(bombtag_site ALL DEPENDS ${site_copies})
