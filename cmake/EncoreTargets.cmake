# Helpers that give every project target the same warnings, include root and sanitizer flags.

set(ENCORE_ROOT ${CMAKE_SOURCE_DIR})

# The standard and glm headers nearly every file includes, parsed once per build into a
# precompiled header that every target reuses (ENCORE_PCH). A precompiled header only serves files
# compiled with the same options and macros, so the flags below are the same for every target.
set(ENCORE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <filesystem> <fstream>
  <functional> <limits> <map> <memory> <optional> <set> <sstream> <string> <string_view>
  <system_error> <type_traits> <typeindex> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/type_ptr.hpp>)

# Test code gains nothing from the optimiser and compiles in about half the time without it; the
# engine and game code under test keep the build type's optimisation.
set(ENCORE_TEST_OPTIONS -O0)

# encore_batch_sources(<target>) — with ENCORE_BATCHED, the target's sources are compiled a batch at a time
# as one unit, so the headers they share are parsed and their inline code generated once per
# batch. Every file of a target must therefore stand beside the others: file-local helpers live in
# a namespace named after their file, or carry names unique in their target.
function(encore_batch_sources target)
  if(ENCORE_BATCHED)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ENCORE_BATCH_SIZE})
  endif()
endfunction()

# encore_apply_flags(<target> [PCH <donor>]) — warnings, sanitizers, the source batches and the
# shared precompiled header (encore_pch unless another donor is named: tests use encore_test_pch).
function(encore_apply_flags target)
  cmake_parse_arguments(ARG "" "PCH" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  if(ENCORE_FUZZ)
    # The fuzzing build is clang's: its warnings differ from the compiler CI holds to -Werror.
    # Address checks only: clang 14 cannot emit coroutines with fuzzer coverage and the
    # undefined-behaviour checks together (the sanitizer build runs those on the tests).
    target_compile_options(${target} PRIVATE -Wno-error -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address)
  endif()
  # SDL's compile flags define _REENTRANT for its users. glibc reads it as a synonym of a POSIX
  # level that _GNU_SOURCE (always on in g++) already selects, so defining it everywhere changes
  # nothing but lets one precompiled header serve targets with and without SDL.
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports false -Wrestrict overlaps inside libstdc++'s std::string.
    target_compile_options(${target} PRIVATE -Wno-restrict)
    if(ENCORE_PCH)
      # With std::string coming from a precompiled header, GCC 12 no longer treats its inlined
      # copies as system code and reports the same false overruns as -Warray-bounds and
      # the -Wstringop-* checks (the sanitizer build checks real ones at run time).
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread
        -Wno-stringop-overflow)
    endif()
  endif()
  if(ENCORE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  encore_batch_sources(${target})
  if(ENCORE_PCH AND NOT target MATCHES "^encore(_test)?_pch$")
    if(NOT ARG_PCH)
      set(ARG_PCH encore_pch)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH})
  endif()
endfunction()

# encore_pch_donor(<name> [HEADERS ...] [OPTIONS ...] [DEPS ...]) — the target that compiles a
# shared precompiled header of ENCORE_PCH_HEADERS plus the given extra headers; DEPS bring their
# include folders and macros, OPTIONS the compile options of the targets that reuse it (a header
# precompiled with other optimisation options is not used).
function(encore_pch_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;OPTIONS;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ENCORE_ROOT}/cmake/PrecompiledHeaders.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  encore_apply_flags(${name})
  target_precompile_headers(${name} PRIVATE ${ENCORE_PCH_HEADERS} ${ARG_HEADERS})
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
  target_compile_options(${name} PRIVATE ${ENCORE_TEST_OPTIONS})
  encore_apply_flags(${name} PCH encore_test_pch)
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
