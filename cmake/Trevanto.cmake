# Build helpers shared by every folder.
#
# Each layer is one top folder and one static library: every source below
# base/ goes into trevanto_base, below components/ into trevanto_components,
# below gui/ into trevanto_gui. A new file needs no CMake edit.

function(trevanto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wsuggest-override -Wno-missing-field-initializers)
  if(TREVANTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(trevanto_layer name dir)
  add_library(${name} STATIC)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  trevanto_warnings(${name})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c
    ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  if(NOT files)
    # A static library needs at least one object.
    set(empty ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// no sources in this layer yet\n")
    set(files ${empty})
  endif()
  target_sources(${name} PRIVATE ${files})
  # AUTOMOC does not notice by itself that a glob brought in a new header, so
  # the layer's file list is kept in a file that changes exactly when the list
  # does, and moc runs again then.
  trevanto_autogen_on_file_list(${name} "${files}")
endfunction()

# Fails the configure step when a file below <dir> includes a header from a
# folder its layer must not see (each prefix is matched at the start of the
# include path).
function(trevanto_forbid_includes dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS ARGN)
        if(line MATCHES "include[ \t]*[\"<]${prefix}")
          file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
          message(FATAL_ERROR "${rel}: the ${dir}/ layer may not include ${prefix}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# AUTOMOC's own rule only re-runs when a header it already knows changes, so
# a new header would get no moc output in an incremental build. The target's
# file list is kept in a file; when the list changes, the autogen stamp is
# removed and moc runs again on the next build.
function(trevanto_autogen_on_file_list target files)
  set(list_file ${CMAKE_BINARY_DIR}/${target}_files.txt)
  string(REPLACE ";" "\n" content "${files}")
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${content}\n")
    get_target_property(bindir ${target} BINARY_DIR)
    file(REMOVE ${bindir}/${target}_autogen/timestamp)
  endif()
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
