# The game's layers, lowest first. A layer may include its own folder and the folders before it.
set(QV_LAYERS engine platform level state services grid board screens flow content)

# Makes <binary dir>/layers/<layer>, a view of the source tree holding links to just the folders
# the layer may include, and returns its path in out.
function(qv_layer_view layer source out)
  set(view ${CMAKE_BINARY_DIR}/layers/${layer})
  list(FIND QV_LAYERS ${layer} last)
  if(last LESS 0)
    message(FATAL_ERROR "qv_layer_view: ${layer} is not a layer")
  endif()
  file(MAKE_DIRECTORY ${view})
  foreach(i RANGE ${last})
    list(GET QV_LAYERS ${i} below)
    if(NOT EXISTS ${view}/${below})
      file(CREATE_LINK ${source}/${below} ${view}/${below} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

set(QV_LAYERS_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The views cannot stop a quoted include from climbing out of the including file's own folder, so
# every include of the layer's files in source is checked before target compiles
# (CheckLayerIncludes.cmake); the build stops with the offending lines.
function(qv_layer_include_check layer source target)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/${layer}/*.cpp ${source}/${layer}/*.h)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${target}.includes)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DSOURCE=${source} -DSTAMP=${stamp}
            -P ${QV_LAYERS_CMAKE_DIR}/CheckLayerIncludes.cmake
    DEPENDS ${files} ${QV_LAYERS_CMAKE_DIR}/CheckLayerIncludes.cmake ${QV_LAYERS_CMAKE_DIR}/Layers.cmake
    COMMENT "Checking the includes of ${layer}/"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
