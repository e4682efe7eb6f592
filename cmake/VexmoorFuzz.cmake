# The fuzz build (VEX_FUZZ=ON): clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# Only the fuzz drivers are built by default; the engine libraries they link are built for them.
#
# Every fuzz/<name>/ folder with a CMakeLists.txt takes part. Such a file calls
#   vex_fuzzer(NAME <name> SOURCES <Name>Fuzz.cpp DEPS <targets> SEEDS <folders relative to the source root>
#              [DICT <file relative to the source root>] [MAX_LEN <bytes>])
# which builds fuzz_<name> and lists it, with its seeds, in <build>/fuzzers.list for scripts/fuzz
# (`make fuzz`, `make fuzz-smoke`).

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz build needs clang++ (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

# The g++ build is where warnings fail the build; clang here only shows them, so that a warning only
# clang gives cannot stop the fuzz pass. -Wno-restrict answers a g++ false alarm that clang does not
# know, and `typeid(*pointer)`, which clang flags, is how the engine asks for a dynamic type.
list(REMOVE_ITEM VEX_WARNINGS -Wno-restrict -Werror)
list(APPEND VEX_WARNINGS -Wno-potentially-evaluated-expression)

# Sanitizer checks end the run at the first report, so that libFuzzer keeps the input as a crash.
set(VEX_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${VEX_FUZZ_SANITIZERS})
add_link_options(${VEX_FUZZ_SANITIZERS})

# Largest input a driver is given unless it asks for another bound (deep nesting needs a few KB).
set(VEX_FUZZ_DEFAULT_MAX_LEN 16384)

set_property(GLOBAL PROPERTY VEX_FUZZERS "")

# Like vex_add_subdirectories, but nothing in them is built unless a fuzz driver links it.
function(vex_add_fuzz_library_subdirectories parent)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${parent} ${CMAKE_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${parent}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${parent}/${child} ${CMAKE_BINARY_DIR}/${parent}/${child}
                       EXCLUDE_FROM_ALL)
    endif()
  endforeach()
endfunction()

function(vex_fuzzer)
  cmake_parse_arguments(F "" "NAME;DICT;MAX_LEN" "SOURCES;DEPS;SEEDS" ${ARGN})
  if(NOT F_NAME OR NOT F_SOURCES)
    message(FATAL_ERROR "vex_fuzzer: NAME and SOURCES are required")
  endif()
  if(F_NAME MATCHES "[^a-z0-9_-]")
    message(FATAL_ERROR "vex_fuzzer: the name '${F_NAME}' must be lower case letters, digits, '-' or '_'")
  endif()
  set(seeds "")
  foreach(seed ${F_SEEDS})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${seed})
      message(FATAL_ERROR "vex_fuzzer(${F_NAME}): the seed folder '${seed}' does not exist")
    endif()
    list(APPEND seeds ${CMAKE_SOURCE_DIR}/${seed})
  endforeach()
  set(dict "")
  if(F_DICT)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${F_DICT})
      message(FATAL_ERROR "vex_fuzzer(${F_NAME}): the dictionary '${F_DICT}' does not exist")
    endif()
    set(dict ${CMAKE_SOURCE_DIR}/${F_DICT})
  endif()
  set(max_len ${VEX_FUZZ_DEFAULT_MAX_LEN})
  if(F_MAX_LEN)
    set(max_len ${F_MAX_LEN})
  endif()

  add_executable(fuzz_${F_NAME} ${F_SOURCES})
  target_compile_options(fuzz_${F_NAME} PRIVATE ${VEX_WARNINGS} -fsanitize=fuzzer)
  target_link_options(fuzz_${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(fuzz_${F_NAME} PRIVATE VEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_DEPS})
  add_dependencies(fuzzers fuzz_${F_NAME})

  # One line per driver: name | binary | seed folders (':'-separated) | dictionary | max input length.
  list(JOIN seeds ":" seed_list)
  set_property(GLOBAL APPEND_STRING PROPERTY VEX_FUZZERS
               "${F_NAME}|$<TARGET_FILE:fuzz_${F_NAME}>|${seed_list}|${dict}|${max_len}\n")
endfunction()

# Writes the list of drivers once every fuzz folder has been read.
function(vex_write_fuzzer_list)
  get_property(lines GLOBAL PROPERTY VEX_FUZZERS)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.list CONTENT "${lines}")
endfunction()
