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
