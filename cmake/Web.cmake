# The page build (emcc): libraries from the cache scripts/web-deps fills, and the page itself.
if(NOT QV_WEB_DEPS OR NOT EXISTS "${QV_WEB_DEPS}/done")
  message(FATAL_ERROR "The page build needs the libraries built with emcc: run scripts/web-deps and pass its "
                      "folder as QV_WEB_DEPS (./play --web does both)")
endif()
if(QV_THREADS)
  message(FATAL_ERROR "The page runs without threads: configure it with -DQV_THREADS=OFF (the web preset does)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${QV_WEB_DEPS}/prefix")
list(PREPEND CMAKE_FIND_ROOT_PATH "${QV_WEB_DEPS}/prefix")

# Exceptions are caught in the game's code (a bad file, a standard library failure), so they must work.
add_compile_options(-fexceptions)
# Its libc++ keeps coroutines under experimental, and clang says so at every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# CMake knows no whole-archive link for emcc; wasm-ld takes the GNU flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Without -pthread this is the C library itself; the libraries' configs ask for it.
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(bson-1.0 CONFIG REQUIRED)
find_package(simdjson CONFIG REQUIRED)
find_package(SndFile CONFIG REQUIRED)
add_library(qv_stb_vorbis STATIC IMPORTED)
set_target_properties(qv_stb_vorbis PROPERTIES IMPORTED_LOCATION "${QV_WEB_DEPS}/prefix/lib/libstb_vorbis.a"
                                               INTERFACE_INCLUDE_DIRECTORIES "${QV_WEB_DEPS}/prefix/include")
add_compile_definitions(QV_STB_VORBIS)
add_library(qv_web_openal INTERFACE)
target_link_options(qv_web_openal INTERFACE -lopenal)
set(QV_ENGINE_LIBS SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static qv_web_openal
                   SndFile::sndfile qv_stb_vorbis)
set(QV_PLATFORM_LIBS)
set(QV_STATE_LIBS mongo::bson_static)
set(QV_THREAD_LIBS)

set(QV_WEB_FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
if(NOT EXISTS ${QV_WEB_FONT})
  message(FATAL_ERROR "The page carries the game's font ${QV_WEB_FONT}: install fonts-comfortaa")
endif()

# Where the page is written: plain static files, nothing else.
set(QV_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder the page is written to")

# The game as quorvane.js + .wasm + .data (the resources, packed), and the page around it.
function(qv_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${QV_WEB_OUT}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall']"
    "SHELL:--pre-js ${web}/storage.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/page-resources@/resources"
    # The game's font where the desktop finds it (Debian's fonts-comfortaa).
    "SHELL:--preload-file ${QV_WEB_FONT}@${QV_WEB_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/storage.js)
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed})
  # A small first download: the package carries the sounds as Ogg and only the two level files a new
  # player starts on; the others lie beside the page, fetched when first needed.
  add_custom_target(${target}_resources
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/stage.py ${CMAKE_SOURCE_DIR}/resources
            ${CMAKE_BINARY_DIR}/page-resources "${QV_WEB_OUT}/resources"
    COMMENT "Laying out the page's resources"
    VERBATIM)
  add_dependencies(${target} ${target}_resources)
  # The shell: copied as it is, beside what the link writes; then the app's manifest and icons, and
  # the service worker, which lists every file of this build.
  file(GLOB shell CONFIGURE_DEPENDS ${web}/*.html ${web}/*.css ${web}/*.svg ${web}/page.js ${web}/offline.js
       ${web}/manifest.webmanifest)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${shell} "${QV_WEB_OUT}/"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${QV_WEB_OUT}/icons"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/icons/icon_192.png ${web}/icons/icon_512.png
            ${web}/icons/icon_maskable_192.png ${web}/icons/icon_maskable_512.png "${QV_WEB_OUT}/icons/"
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/offline.py "${QV_WEB_OUT}" --later "resources/*"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/service-worker.js)
endfunction()
