# Build helpers shared by every folder.
#
# Sources are collected per subsystem folder. A file belongs to the windows
# layer when its name starts with "frm" or "g_frm" or ends in "Window"; every
# other file of core/ settings/ lists/ jobs/ tags/ ... belongs to the core
# layer, and everything under components/ to the components layer.

function(trevanto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wno-missing-field-initializers)
  if(TREVANTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(trevanto_layer name)
  add_library(${name} STATIC)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  trevanto_warnings(${name})
endfunction()

function(trevanto_collect dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c
    ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  foreach(f IN LISTS files)
    get_filename_component(base ${f} NAME_WE)
    if(dir STREQUAL "components")
      target_sources(trevanto_components PRIVATE ${f})
    elseif(base MATCHES "^(frm|g_frm)" OR base MATCHES "Window$")
      target_sources(trevanto_windows PRIVATE ${f})
    else()
      target_sources(trevanto_core PRIVATE ${f})
    endif()
  endforeach()
endfunction()

# A static library needs at least one object; a layer with no file yet gets
# an empty translation unit.
#
# AUTOMOC does not notice by itself that a glob brought in a new header, so
# each layer's file list is kept in a file that changes exactly when the list
# does, and moc runs again then.
function(trevanto_finish_layers)
  foreach(layer trevanto_core trevanto_components trevanto_windows)
    get_target_property(srcs ${layer} SOURCES)
    if(NOT srcs)
      set(empty ${CMAKE_BINARY_DIR}/${layer}_empty.cpp)
      file(WRITE ${empty} "// no sources in this layer yet\n")
      target_sources(${layer} PRIVATE ${empty})
      set(srcs ${empty})
    endif()
    trevanto_autogen_on_file_list(${layer} "${srcs}")
  endforeach()
endfunction()

function(trevanto_autogen_on_file_list target files)
  set(list_file ${CMAKE_BINARY_DIR}/${target}_files.txt)
  string(REPLACE ";" "\n" content "${files}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${content}\n")
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${list_file})
endfunction()

# One GoogleTest executable per subsystem: tests/<dir>/*.cpp.
function(trevanto_test_folder dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe test_${dir})
  add_executable(${exe} ${srcs})
  trevanto_autogen_on_file_list(${exe} "${srcs}")
  target_link_libraries(${exe} PRIVATE trevanto_test_support)
  trevanto_warnings(${exe})
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=disk;SDL_DISKAUDIODELAY=0;TREVANTO_NO_SHUTDOWN=1"
               TIMEOUT 300)
endfunction()
