# ctest -P script: configures the probe project, then expects every include along the layer order
# to build and every include of a layer's header from the layer below it to fail for want of the
# header (not for some other reason).
set(probe ${WORK}/layer_probe)
file(REMOVE_RECURSE ${probe})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${QV_SOURCE}/tests/layers/probe -B ${probe} -G Ninja
                        -DQV_SOURCE=${QV_SOURCE} -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "probe project did not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${probe} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "an include along the layer order did not build:\n${out}")
endif()

include(${QV_SOURCE}/cmake/Layers.cmake)
list(REMOVE_AT QV_LAYERS 0)
foreach(layer IN LISTS QV_LAYERS)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${probe} --target against_${layer}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "a header of ${layer}/ was included from the layer below it and it built")
  endif()
  if(NOT out MATCHES "${layer}/[A-Za-z0-9_]+\\.h: No such file")
    message(FATAL_ERROR "including ${layer}/ from below failed, but not for want of the header:\n${out}")
  endif()
endforeach()

# A quoted include is looked up beside the including file first; from there every one of these
# would find its header, so only the include check stops them.
include(${QV_SOURCE}/tests/layers/RelativeProbes.cmake)
foreach(entry IN LISTS QV_RELATIVE_PROBES)
  string(REGEX REPLACE "\\|.*" "" name "${entry}")
  if(name MATCHES "^fine_")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${probe} --target relative_${name}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "board/Probe.cpp of the probe \"${name}\" reached out of its view and it built")
  endif()
  if(NOT out MATCHES "board/Probe\\.cpp: #include")
    message(FATAL_ERROR "the probe \"${name}\" failed, but not at the include check:\n${out}")
  endif()
endforeach()
message(STATUS "layer order holds for: ${QV_LAYERS}")
