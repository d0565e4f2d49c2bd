# Helpers that give every project target the same warnings, include root and sanitizer flags.

set(ENCORE_ROOT ${CMAKE_SOURCE_DIR})

function(encore_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports false -Wrestrict overlaps inside libstdc++'s std::string.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ENCORE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# encore_library(<name> SOURCES ... [DEPS ...]) — one library per folder.
function(encore_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ENCORE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  encore_apply_flags(${name})
endfunction()

# encore_test(<name> SOURCES ... DEPS ...) — one GoogleTest binary, registered with ctest.
function(encore_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${ENCORE_ROOT})
  target_compile_definitions(${name} PRIVATE ENCORE_SOURCE_DIR="${ENCORE_ROOT}")
  encore_apply_flags(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ENCORE_ASSETS=${ENCORE_ROOT}/assets")
endfunction()

# encore_bench(<name> SOURCES ... DEPS ...) — one Google Benchmark program.
function(encore_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${ENCORE_ROOT})
  encore_apply_flags(${name})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order, so a new
# library, test group or benchmark needs no edit of its parent.
function(encore_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
