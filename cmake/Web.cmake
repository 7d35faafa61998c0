# The browser build (emscripten): configured on its own in build/web by scripts/web. It compiles the
# engine and the game as for the desktop, with the web backend in place of SDL2: WebGL 2 through the
# desktop GL passes (their <epoxy/gl.h> is the web backend's thin GLES3 header), fonts through
# stb_truetype and sounds through stb_vorbis (FreeType and libsndfile are not built for the browser),
# Web Audio through emscripten's OpenAL. AES (OpenSSL) is a stand-in that reports itself unavailable; the
# tests stay native.
set(SKYBEAT_WEB_DIR ${CMAKE_SOURCE_DIR}/src/backends/web)

# The engine's compile is most of the build's cost: the compiler cache keeps it across rebuilds.
find_program(SKYBEAT_CCACHE ccache)
if(SKYBEAT_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${SKYBEAT_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SKYBEAT_CCACHE})
endif()

# Header-only libraries from the build machine, seen through a folder of their own (the whole of
# /usr/include would shadow emscripten's system headers).
set(SKYBEAT_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${SKYBEAT_WEB_SYSINC})
foreach(lib nlohmann stb)
  if(NOT EXISTS ${SKYBEAT_WEB_SYSINC}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${SKYBEAT_WEB_SYSINC}/${lib} SYMBOLIC)
  endif()
endforeach()
include_directories(BEFORE ${SKYBEAT_WEB_DIR}/shim)
# The engine catches the JSON library's exceptions (a damaged file is an error, not a crash):
# emscripten turns catching off unless asked, at compile and at link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# LLVM 14 names its coroutine support experimental; see shim/coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options("SHELL:-include ${SKYBEAT_WEB_DIR}/shim/WebLibraryGaps.h")
include_directories(SYSTEM ${SKYBEAT_WEB_SYSINC})

# Batches of a few files per compile, as for the desktop (cmake/Modules.cmake says why).
include(${CMAKE_SOURCE_DIR}/cmake/Modules.cmake)
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)

set(SKYBEAT_WEB_FLAGS "-O2" CACHE STRING "Optimisation of the browser build")
set(CMAKE_CXX_FLAGS_RELEASE "${SKYBEAT_WEB_FLAGS} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${SKYBEAT_WEB_FLAGS} -DNDEBUG")

# sb_web_module(NAME DIR [EXCLUDE regex...] [EXTRA files...]): every .cpp of DIR, as for the desktop.
function(sb_web_module name dir)
  cmake_parse_arguments(M "" "" "EXCLUDE;EXTRA;SUBDIRS" ${ARGN})
  sb_module_sources(sources ${dir} ${M_SUBDIRS})
  foreach(rx ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX ${rx})
  endforeach()
  if(NOT sources AND NOT M_EXTRA)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    return()
  endif()
  sb_compile_alone(${sources} ${M_EXTRA})
  add_library(${name} STATIC ${sources} ${M_EXTRA})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

sb_web_module(sb_core    src/platform/core)
sb_web_module(sb_tween   src/platform/tween)
sb_web_module(sb_audio   src/platform/audio)
sb_web_module(sb_prefs   src/platform/prefs)
# Base64 as on the desktop; AES through a stand-in that reports the cipher unavailable (no libcrypto).
sb_web_module(sb_crypto  src/platform/crypto EXCLUDE ".*/Aes256Cbc\\.cpp$" EXTRA ${SKYBEAT_WEB_DIR}/WebAes256Cbc.cpp)
sb_web_module(sb_assets  src/platform/assets)
sb_web_module(sb_render  src/platform/render)
sb_web_module(sb_physics src/platform/physics)
sb_web_module(sb_ui      src/platform/ui EXCLUDE ".*/Font\\.cpp$" EXTRA ${SKYBEAT_WEB_DIR}/StbFont.cpp)
sb_web_module(sb_sdk     src/platform/sdk)
sb_web_module(sb_headless src/backends/headless)
sb_web_module(sb_game    src SUBDIRS game gameplay levels economy ui/framework ui/screens toolkit services
  cheats content
  # Track generation (SHA-1 name GUIDs through libcrypto) serves the tools and --import only.
  EXCLUDE ".*/layout/(NameGuid|LevelGenerator)\\.cpp$")
# The GL passes of the desktop backend (everything but its SDL2 window, input, sound and PNG files),
# and the browser's own window, input, sound and storage.
file(GLOB SKYBEAT_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/desktop/Gl*.cpp
  ${CMAKE_SOURCE_DIR}/src/backends/desktop/Gpu*.cpp ${CMAKE_SOURCE_DIR}/src/backends/desktop/ShaderSources.cpp
  ${CMAKE_SOURCE_DIR}/src/backends/desktop/ShelfPacker.cpp ${CMAKE_SOURCE_DIR}/src/backends/desktop/SoftLayerGrid.cpp)
file(GLOB SKYBEAT_WEB_SOURCES CONFIGURE_DEPENDS ${SKYBEAT_WEB_DIR}/*.cpp ${SKYBEAT_WEB_DIR}/*.c)
list(FILTER SKYBEAT_WEB_SOURCES EXCLUDE REGEX ".*/(StbFont|WebAes256Cbc|WebImportCommand)\\.cpp$")
add_library(sb_web STATIC ${SKYBEAT_GL_SOURCES} ${SKYBEAT_WEB_SOURCES})
target_include_directories(sb_web PUBLIC ${CMAKE_SOURCE_DIR}/src)

file(GLOB_RECURSE SKYBEAT_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER SKYBEAT_APP_SOURCES EXCLUDE REGEX ".*/(Main|DeveloperCheats|ImportCommand)\\.cpp$")
add_executable(skybeat src/app/Main.cpp ${SKYBEAT_APP_SOURCES} src/app/DeveloperCheats.cpp
  ${SKYBEAT_WEB_DIR}/WebImportCommand.cpp)
target_compile_definitions(skybeat PRIVATE SKYBEAT_VERSION="${PROJECT_VERSION}" SKYBEAT_HAS_WEB=1
  SKYBEAT_SOURCE_ASSETS="/assets")
# Link order: the program, then the game, then the engine below it.
target_link_libraries(skybeat PRIVATE sb_web sb_game sb_headless sb_sdk sb_ui sb_render sb_physics sb_assets
  sb_audio sb_prefs sb_crypto sb_tween sb_core)

# The page: the program, its data package (the assets folder at /assets) and the page around them.
set(SKYBEAT_WEB_LINK
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall,callMain]
  -sEXPORTED_FUNCTIONS=[_main,_skybeat_web_save]
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -lidbfs.js -lopenal
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
string(REPLACE ";" " " SKYBEAT_WEB_LINK_TEXT "${SKYBEAT_WEB_LINK}")
# The program is index.js (+ .wasm, + .data); the page is a file of its own, copied next to them
# (emscripten's own page step runs an HTML minifier that Debian's package cannot call).
set_target_properties(skybeat PROPERTIES SUFFIX ".js" OUTPUT_NAME "index"
  LINK_FLAGS "${SKYBEAT_WEB_LINK_TEXT}")
add_custom_command(TARGET skybeat POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SKYBEAT_WEB_DIR}/page/index.html ${CMAKE_BINARY_DIR}/index.html)
file(GLOB_RECURSE SKYBEAT_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET skybeat APPEND PROPERTY LINK_DEPENDS ${SKYBEAT_ASSET_FILES})
