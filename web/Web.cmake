# The browser build (emcmake, from web/build.sh): the game without what a browser cannot run or
# a player does not need there (FFmpeg, the solver, the designer's watcher, the native verbs),
# against the libraries built from Debian's source packages in BONQUIL_WEB_PREFIX.
set(BONQUIL_WEB_PREFIX "" CACHE PATH "Where web/build.sh installed the browser's libraries")
get_filename_component(sources_default "${BONQUIL_WEB_PREFIX}/../src" ABSOLUTE)
set(BONQUIL_WEB_SOURCES "${sources_default}" CACHE PATH "Where web/build.sh unpacked their sources")
set(prefix "${BONQUIL_WEB_PREFIX}")
set(src "${BONQUIL_WEB_SOURCES}")
set(out "${CMAKE_BINARY_DIR}/out")

# Every library shares memory with the game's threads: saving, sound synthesis, fetch, messaging.
# Awaiters that hand over a coroutine need Wasm tail calls; the loaders throw, and Wasm exceptions
# catch. clang alone warns that AudioSource's private start(Voice&) hides Component::start().
set(threads -pthread)
add_compile_options(${threads} -mtail-call -fwasm-exceptions -Wall -Wextra -Wno-overloaded-virtual -Wno-deprecated-experimental-coroutine)
add_link_options(${threads} -mtail-call -fwasm-exceptions)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/compat")
# The libraries' headers from their sources (SDL2's own configuration header for this platform), so
# that the game compiles while they build.
include_directories(SYSTEM "${src}/libsdl2/include" "${src}/libsdl2-ttf" "${src}/libsdl2-image" "${src}/box2d/include"
  "${prefix}/include")
add_compile_definitions(BONQUIL_SOURCE_ASSETS="/assets" BONQUIL_VERSION="${PROJECT_VERSION}" BONQUIL_AUDIO_EFX=0)
# Every thread comes from the pool the page starts before main (a thread asked for beyond it would
# wait for the page's next turn, which a waiting main thread never gives): the sound makers, then
# saving, the remote record, messaging and a clip's reader.
set(synth_threads 6)
math(EXPR pool_size "${synth_threads} + 4")
set_source_files_properties("${CMAKE_SOURCE_DIR}/platform/audio/AudioClip.cpp" PROPERTIES
  COMPILE_DEFINITIONS BONQUIL_SYNTH_THREADS=${synth_threads})

file(GLOB_RECURSE sources CONFIGURE_DEPENDS platform/*.cpp game/*.cpp tools/designer/*.cpp app/*.cpp)
list(FILTER sources EXCLUDE REGEX "/platform/video/(FFmpeg|VideoDecoder|VideoEncoder|VideoRecorder)\\.cpp$")
list(FILTER sources EXCLUDE REGEX "/platform/services/(HttpGet|CrashReporter)\\.cpp$")
list(FILTER sources EXCLUDE REGEX "/app/(PlayVerb|SolveVerb|WatchVerb|CheckLevelVerb)\\.cpp$")

# The components register themselves from static initialisers: linking the objects themselves
# (no archive) keeps every one.
add_library(bonquil_objects OBJECT ${sources})
target_include_directories(bonquil_objects PRIVATE ${CMAKE_SOURCE_DIR})
add_executable(bonquil $<TARGET_OBJECTS:bonquil_objects>)
set_target_properties(bonquil PROPERTIES OUTPUT_NAME bonquil SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out}"
  LINKER_LANGUAGE CXX)
target_link_libraries(bonquil PRIVATE
  "${prefix}/lib/libSDL2_ttf.a" "${prefix}/lib/libSDL2_image.a" "${prefix}/lib/libSDL2.a"
  "${prefix}/lib/libfreetype.a" "${prefix}/lib/libpng16.a" "${prefix}/lib/libz.a" "${prefix}/lib/libbox2d.a"
  -lopenal -lidbfs.js)
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(bonquil PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sPTHREAD_POOL_SIZE=${pool_size} -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString,ccall -sINVOKE_RUN=1 -sENVIRONMENT=web,worker
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font}@${font}"
  "SHELL:--exclude-file *.tiled-project" "SHELL:--exclude-file *.tiled-session")
set_property(TARGET bonquil APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")

# The page and its pieces beside the game.
foreach(file index.html page.css page.js)
  configure_file("${CMAKE_SOURCE_DIR}/web/${file}" "${out}/${file}" COPYONLY)
endforeach()
