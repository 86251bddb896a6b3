# The WebAssembly build (emscripten, the `web` preset; tools/web.sh passes the library folders).
# The libraries are wasm builds of Debian's source packages, each in a prefix of its own; here they
# become targets of the same names as the native build's, so the rest of the tree is the same.

foreach(dir SDL2 BULLET RECAST SQLITE IMGUI COROUTINE HEADERS)
  if(NOT BOXING_WEB_${dir} OR NOT IS_DIRECTORY "${BOXING_WEB_${dir}}")
    message(FATAL_ERROR "BOXING_WEB_${dir} is not set to a library folder: configure with tools/web.sh")
  endif()
endforeach()

function(boxing_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_link_options(${name} INTERFACE ${ARG_OPTIONS})
endfunction()

boxing_web_library(SQLite::SQLite3 INCLUDES ${BOXING_WEB_SQLITE}/include LIBS ${BOXING_WEB_SQLITE}/lib/libsqlite3.a)
boxing_web_library(nlohmann_json::nlohmann_json INCLUDES ${BOXING_WEB_HEADERS}/include)
boxing_web_library(Threads::Threads)
set(bullet_lib ${BOXING_WEB_BULLET}/lib)
boxing_web_library(PkgConfig::BULLET INCLUDES ${BOXING_WEB_BULLET}/include/bullet
  LIBS ${bullet_lib}/libBulletSoftBody.a ${bullet_lib}/libBulletDynamics.a ${bullet_lib}/libBulletCollision.a
       ${bullet_lib}/libLinearMath.a)
set(recast_lib ${BOXING_WEB_RECAST}/lib)
boxing_web_library(recastnavigation INCLUDES ${BOXING_WEB_RECAST}/include/recastnavigation
  LIBS ${recast_lib}/libDetourCrowd.a ${recast_lib}/libDetour.a ${recast_lib}/libRecast.a)
boxing_web_library(SDL2::SDL2 INCLUDES ${BOXING_WEB_SDL2}/include/SDL2 LIBS ${BOXING_WEB_SDL2}/lib/libSDL2.a)
# stb: imgui's package brings it natively, and so does our folder of installed headers here.
boxing_web_library(PkgConfig::IMGUI INCLUDES ${BOXING_WEB_IMGUI}/include/imgui ${BOXING_WEB_HEADERS}/include/stb
  LIBS ${BOXING_WEB_IMGUI}/lib/libimgui.a)
# No GL loader on the web: engine/window/GlTarget.h takes WebGL 2 (OpenGL ES 3) from emscripten's
# own headers, so the loader's target is empty here.
boxing_web_library(PkgConfig::EPOXY)

# Sources of one target only: engine/**/web/ folders replace the native files named below.
set(BOXING_NATIVE_ONLY_SOURCES
  engine/video/VideoDecoder.cpp      # libav, opened with dlopen
  engine/video/VideoLibraries.cpp)

# Every translation unit: C++ exceptions (the engine catches a component's), <coroutine> from
# libc++ 14, and wasm tail calls for the coroutines' symmetric transfer. clang 14 miscompiled a
# sibling call with tail calls on at -O2 (SceneNode::SetPositionAndRotation: the autopilot drifted
# from the native run at Level 2), hence -fno-optimize-sibling-calls.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls)
include_directories(BEFORE SYSTEM ${BOXING_WEB_COROUTINE}/include)
add_link_options(-fexceptions -mtail-call)

# The link flags of the two kinds of program, in one place:
# - BOXING_WEB_LINK_OPTIONS: every wasm program (the runner's variants and the test suites).
# - BOXING_WEB_NODE_LINK_OPTIONS: programs run by Node (app/boxing-node.js, the test suites): the
#   real file system (assets/, the data folder, the test fixtures).
# - BOXING_WEB_BROWSER_LINK_OPTIONS: the page's program (app/boxing.js).
# WebGL 2 in both: the node program links the window code too, it just never opens one.
set(BOXING_WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
set(BOXING_WEB_NODE_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS=1)
set(BOXING_WEB_BROWSER_LINK_OPTIONS -sENVIRONMENT=web)

# boxing_web_program(target node|browser): the link flags of that kind.
function(boxing_web_program target kind)
  target_link_options(${target} PRIVATE ${BOXING_WEB_LINK_OPTIONS})
  if(kind STREQUAL "node")
    target_link_options(${target} PRIVATE ${BOXING_WEB_NODE_LINK_OPTIONS})
  else()
    target_link_options(${target} PRIVATE ${BOXING_WEB_BROWSER_LINK_OPTIONS})
  endif()
endfunction()
