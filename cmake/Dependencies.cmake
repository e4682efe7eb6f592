# Third-party libraries, each wrapped in a target whose headers are included as system headers.

find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(TBB REQUIRED)
find_package(GTest REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(benchmark QUIET)

# Bullet: module mode only (the Debian config file has broken relative paths).
find_package(Bullet MODULE REQUIRED)
add_library(vex_bullet INTERFACE)
target_include_directories(vex_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(vex_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(vex_recast INTERFACE)
target_include_directories(vex_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
foreach(lib DetourTileCache DetourCrowd Detour Recast DebugUtils)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  target_link_libraries(vex_recast INTERFACE ${RECAST_${lib}_LIBRARY})
endforeach()
