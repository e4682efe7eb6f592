# Helpers that give every target of the project the same flags and layout.

# -Wrestrict is off: g++ 12 reports false overlaps inside std::string concatenation at -O2
# (GCC bug 105329), in code such as "x" + std::string(y).
set(VEX_WARNINGS -Wall -Wextra -Werror -Wno-restrict)

# While several developers edit the tree at once, VEX_TOLERATE_MISSING=ON skips listed sources
# that do not exist yet (never in CI).
option(VEX_TOLERATE_MISSING "Skip missing source files (shared work trees only)" OFF)
function(vex_existing_sources out)
  set(result "")
  foreach(src ${ARGN})
    if(VEX_TOLERATE_MISSING AND NOT IS_ABSOLUTE ${src} AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      message(WARNING "skipping missing source ${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    else()
      list(APPEND result ${src})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vex_add_subdirectories parent)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${parent} ${CMAKE_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${parent}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${parent}/${child} ${CMAKE_BINARY_DIR}/${parent}/${child})
    endif()
  endforeach()
endfunction()

# vex_engine_module(NAME core SOURCES a.cpp ... DEPS engine_math ... LIBS fmt::fmt ...)
# A static library engine_<NAME>; headers are included as "engine/<NAME>/X.h".
function(vex_engine_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;LIBS" ${ARGN})
  vex_existing_sources(M_SOURCES ${M_SOURCES})
  add_library(engine_${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(engine_${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(engine_${M_NAME} PRIVATE ${VEX_WARNINGS})
  target_link_libraries(engine_${M_NAME} PUBLIC ${M_DEPS} ${M_LIBS})
endfunction()

# vex_test(NAME engine_core SOURCES a_test.cpp ... DEPS engine_core ...)
# One GoogleTest executable; its tests are discovered by CTest when it runs.
function(vex_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS" ${ARGN})
  vex_existing_sources(T_SOURCES ${T_SOURCES})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(test_${T_NAME} ${T_SOURCES})
  target_compile_options(test_${T_NAME} PRIVATE ${VEX_WARNINGS})
  target_link_libraries(test_${T_NAME} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${T_NAME} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "VEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# vex_bench(NAME core SOURCES a_bench.cpp ... DEPS ...)
function(vex_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(bench_${B_NAME} ${B_SOURCES})
  target_compile_options(bench_${B_NAME} PRIVATE ${VEX_WARNINGS})
  target_link_libraries(bench_${B_NAME} PRIVATE ${B_DEPS} vex_bench_support benchmark::benchmark)
endfunction()
