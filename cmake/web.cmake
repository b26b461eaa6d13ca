# The web build's libraries: the ones scripts/install-web-deps built with emscripten into
# HARVELWIND_WEB_DEPS, under the same target names the native build gets from find_package and
# pkg-config, so the rest of the build does not care which one it is.

set(HARVELWIND_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The web build's libraries")
if(NOT EXISTS "${HARVELWIND_WEB_DEPS}/.complete-v4")
  message(FATAL_ERROR "The web build's libraries are not built in ${HARVELWIND_WEB_DEPS}: run scripts/install-web-deps")
endif()
set(_deps "${HARVELWIND_WEB_DEPS}")
# pkg-config sees only the libraries built for the web, never the host's (their headers and archives
# are native ones).
set(ENV{PKG_CONFIG_LIBDIR} "${_deps}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# hw_web_library(TARGET INCLUDES... LIBS ...): an imported interface target over the built archives.
function(hw_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  if(TARGET ${target})
    return()
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes "${_deps}/${dir}")
  endforeach()
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${_deps}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs};${ARG_OPTIONS}")
endfunction()

set(_headers include-headers)
hw_web_library(SQLite::SQLite3 INCLUDES include LIBS sqlite3)
hw_web_library(Threads::Threads)
hw_web_library(nlohmann_json::nlohmann_json INCLUDES ${_headers})
hw_web_library(tomlplusplus::tomlplusplus INCLUDES ${_headers})
hw_web_library(CLI11::CLI11 INCLUDES ${_headers})
hw_web_library(PkgConfig::HARVELWIND_AUDIO INCLUDES include include/kissfft LIBS sndfile vorbisenc vorbisfile vorbis FLAC opus ogg
               kissfft-float)
hw_web_library(PkgConfig::BULLET INCLUDES include/bullet LIBS BulletDynamics BulletCollision LinearMath)
hw_web_library(PkgConfig::HARVELWIND_GL OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1)
hw_web_library(PkgConfig::HARVELWIND_SDL INCLUDES include/SDL2 include LIBS SDL2)
hw_web_library(PkgConfig::HARVELWIND_IMGUI INCLUDES include LIBS imgui)
hw_web_library(PkgConfig::HARVELWIND_STB INCLUDES ${_headers} LIBS stb)
hw_web_library(PkgConfig::HARVELWIND_TINYGLTF INCLUDES ${_headers} LIBS tinygltf stb)
hw_web_library(GTest::gtest INCLUDES include LIBS gtest)
hw_web_library(GTest::gtest_main INCLUDES include LIBS gtest_main)
hw_web_library(GTest::gmock INCLUDES include LIBS gmock)
set(GTest_FOUND TRUE)
set(HARVELWIND_WEB_DEPS_READY TRUE)

# Exceptions are the game's error path (a scene that cannot load, a bad command): WebAssembly's own.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

# node: the command-line game and the test programs see the real file system (content, temp folders).
# page: the browser build, with its content packed and progress on IndexedDB (see web/).
set(HARVELWIND_WEB_TARGET "node" CACHE STRING "node (tests and the command line) or page (the browser)")
if(HARVELWIND_WEB_TARGET STREQUAL "node")
  add_link_options(-sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
else()
  # The page is downloaded on a phone: its code is compiled for size (web/CMakeLists.txt links it so).
  set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
endif()

# Header-only libraries are found on the include path natively too (CLI11 reaches the app's headers).
# SQLite's header too, which natively comes from /usr/include whether a target links SQLite or not.
include_directories(SYSTEM "${_deps}/include-headers" "${_deps}/include")
# emscripten's clang 14 warns where the native compiler does not: about the coroutine header it has to
# use, about fields kept for the scripts' shape and about lambda captures gcc needs.
target_compile_options(harvelwind_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-unused-private-field
                                                     -Wno-unused-lambda-capture)
