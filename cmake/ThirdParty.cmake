# Bullet and Recast/Detour, compiled here from the same sources with the same options in both builds,
# so the desktop and the browser play the same match: Debian's Bullet source package (scripts/bullet-source
# fetches and prepares it) and Recast/Detour from third_party/. Scalar code only, single precision, no
# contraction of multiply-add, and none of our sanitizers, which would only slow the tests down.
set(BOMBTAG_BULLET_SOURCE "${CMAKE_SOURCE_DIR}/build/deps/bullet" CACHE PATH
    "Where scripts/bullet-source keeps Bullet's Debian source package and the copy the builds compile")
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/bullet-source ${BOMBTAG_BULLET_SOURCE}
                OUTPUT_VARIABLE bullet_src OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE bullet_fetched)
if(NOT bullet_fetched EQUAL 0)
  message(FATAL_ERROR "scripts/bullet-source could not prepare Bullet's sources")
endif()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/scripts/bullet-source)

set(third_party_options -O2 -w -ffp-contract=off -fno-fast-math)

# The three libraries the game links, in one archive: the linker keeps only what is used.
file(GLOB_RECURSE bullet_sources ${bullet_src}/LinearMath/*.cpp ${bullet_src}/BulletCollision/*.cpp
     ${bullet_src}/BulletDynamics/*.cpp)
add_library(bombtag_bullet STATIC ${bullet_sources})
target_include_directories(bombtag_bullet SYSTEM PUBLIC ${bullet_src})
target_compile_options(bombtag_bullet PRIVATE ${third_party_options})
# their float functions are the game's own (scripts/bullet-source and third_party/ route them there)
target_link_libraries(bombtag_bullet PUBLIC bombtag_math)

set(recast_root ${CMAKE_SOURCE_DIR}/third_party/recastnavigation)
file(GLOB recast_sources ${recast_root}/Recast/Source/*.cpp ${recast_root}/Detour/Source/*.cpp
     ${recast_root}/DetourCrowd/Source/*.cpp)
add_library(bombtag_recast STATIC ${recast_sources})
target_include_directories(bombtag_recast SYSTEM PUBLIC ${recast_root}/Recast/Include
                           ${recast_root}/Detour/Include ${recast_root}/DetourCrowd/Include)
target_compile_options(bombtag_recast PRIVATE ${third_party_options})
target_link_libraries(bombtag_recast PUBLIC bombtag_math)
