# The browser build (emscripten, WebGL 2). SDL2, Bullet and FreeType come from the prefix that
# scripts/web compiles them into (ENCORE_WEB_PREFIX, with the header-only JSON, glm and stb
# copied beside them); GL ES 3 is the browser's WebGL 2. Only the game itself is built: the tests
# and benchmarks are desktop programs.

set(ENCORE_WEB_PREFIX "" CACHE PATH "Prefix holding SDL2, Bullet and FreeType built for the web")
if(NOT ENCORE_WEB_PREFIX OR NOT EXISTS "${ENCORE_WEB_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "ENCORE_WEB_PREFIX must name the prefix of the web libraries (scripts/web builds it)")
endif()
set(ENCORE_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
  "Folder of the DejaVu fonts packed into the page's data")

set(ENCORE_TESTS OFF CACHE BOOL "" FORCE)
set(ENCORE_BENCH OFF CACHE BOOL "" FORCE)

# pkg-config reads the prefix's own .pc files only, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${ENCORE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# The toolchain looks for libraries in its own folders only, so the .pc files' -l flags stay
# as they are: the linker finds them here.
link_directories(${ENCORE_WEB_PREFIX}/lib)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json glm::glm PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${ENCORE_WEB_PREFIX}/include")
# The GL ES 3 headers are the toolchain's own; the calls become WebGL 2 at link time.
add_library(encore_gl INTERFACE)

# The routines are C++20 coroutines, which this toolchain compiles only with tail calls (and
# whose library it has under its experimental name only: engine/routine/Coroutine.h); the game
# reports bad data with exceptions.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# encore_web_page(<target>) — links <target> as the game's page: <target>.html from web/page.html,
# the script web/page.js runs before the game, and <target>.data with the assets folder and the
# fonts (the browser has no system font folders).
function(encore_web_page target)
  set(page ${ENCORE_ROOT}/web)
  set(library_functions ${CMAKE_CURRENT_BINARY_DIR}/${target}-library-functions.json)
  file(WRITE ${library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/page.html ${page}/page.js)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS "${ENCORE_WEB_FONTS}/${font}")
      message(FATAL_ERROR "${ENCORE_WEB_FONTS}/${font} is missing (Debian's fonts-dejavu-core has it)")
    endif()
    list(APPEND fonts "SHELL:--preload-file ${ENCORE_WEB_FONTS}/${font}@/fonts/${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sMINIFY_HTML=0
    "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency"
    # SDL's sound output calls these page functions of the toolchain's library (a file, as their
    # names start with '$', which no shell or build file should see).
    "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_functions}"
    -lidbfs.js
    "SHELL:--shell-file ${page}/page.html"
    "SHELL:--pre-js ${page}/page.js"
    "SHELL:--preload-file ${ENCORE_ROOT}/assets@/assets"
    ${fonts})
endfunction()
