# ctest -P script: below flow/ the objects of the run (saved state, economy, settings, notifications,
# adverts, the manager) are reached through the scene, or handed in at construction. No source of
# engine/ to screens/ declares or calls a static accessor to one instance (Instance(), Shared(),
# GetInstance()) or names flow/'s holder of them (Shared::, which the layer views keep out of reach).
cmake_minimum_required(VERSION 3.25)
include(${QV_SOURCE}/cmake/Layers.cmake)
list(FIND QV_LAYERS flow flowAt)

set(call_pattern "(::(Instance|GetInstance|Shared)[ \t]*\\(|(^|[^A-Za-z0-9_])Shared::)")
set(declare_pattern "static[^;(]*[*&][ \t]*(Instance|Shared|GetInstance)[ \t]*\\(")

# Appends "file:line: text" for each offending line of the files under root/<layer> to out.
function(scan root layers out)
  set(found "")
  foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources ${root}/${layer}/*.h ${root}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
      # One list element a line: the characters CMake lists give a meaning to are set aside first.
      file(READ ${source} text)
      string(REPLACE ";" "<semicolon>" text "${text}")
      string(REPLACE "[" "<open>" text "${text}")
      string(REPLACE "]" "<close>" text "${text}")
      string(REPLACE "\n" ";" lines "${text}")
      set(n 0)
      foreach(line IN LISTS lines)
        math(EXPR n "${n} + 1")
        string(REGEX REPLACE "//.*" "" code "${line}")
        if(code MATCHES "${call_pattern}" OR code MATCHES "${declare_pattern}")
          file(RELATIVE_PATH rel ${root} ${source})
          string(STRIP "${line}" line)
          list(APPEND found "${rel}:${n}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The patterns still see what they are for: a planted tree holding each kind must be caught in full.
set(planted ${WORK}/shared_instance_probe)
file(REMOVE_RECURSE ${planted})
file(WRITE ${planted}/screens/Calls.cpp
     "int a = Persistency::Instance()->Coins();\n"
     "auto& b = DeploymentSettings::Shared();\n"
     "auto* c = Manager::GetInstance();\n"
     "auto& d = Shared::Configuration();\n"
     "// Persistency::Instance() in a comment is left alone\n"
     "auto& e = scene.Service<Persistency>();\n")
file(WRITE ${planted}/screens/Declares.h
     "class NotificationsManager {\n public:\n  static NotificationsManager* Instance();\n"
     "  static const Settings& Shared();\n};\n")
scan(${planted} screens caught)
list(LENGTH caught count)
if(NOT count EQUAL 6)
  string(REPLACE ";" "\n" caught "${caught}")
  message(FATAL_ERROR "the check caught ${count} of the 6 planted lines:\n${caught}")
endif()

list(SUBLIST QV_LAYERS 0 ${flowAt} below)
scan(${QV_SOURCE} "${below}" found)
if(found)
  string(REPLACE ";" "\n" found "${found}")
  string(REPLACE "<semicolon>" ";" found "${found}")
  string(REPLACE "<open>" "[" found "${found}")
  string(REPLACE "<close>" "]" found "${found}")
  message(FATAL_ERROR "a single instance reached below flow/ (reach it through the scene instead):\n${found}")
endif()
message(STATUS "no single instance reached below flow/ in: ${below}")
