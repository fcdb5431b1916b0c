# The build configuration: which tools this build offers in the main window's
# menus and bars, and which one gets a button of its own on the top toolbar.
#
# Every tool is built in full whatever the switches say; a switch only decides
# whether the tool is offered. The values go into a generated header that
# InitAppIdentity reads at start-up:
#
#   cmake -S . -B build -Dg_lAppIncConverter=1 -Dg_sFeaturedTool=lAppIncConverter
#   cmake -S . -B build -DTREVANTO_ALL_TOOLS=ON
#
# A switch is a 32-bit integer; only the value 1 counts as on.

# Each switch with its shipped value.
set(TREVANTO_TOOL_SWITCHES
  g_lAppIncConverter=0
  g_lAppIncJoin=0
  g_lAppIncSplit=0
  g_lAppIncMicRec=0
  g_lAppIncEditor=0
  g_lAppIncAudioBurner=1
  g_lAppIncCDRipper=1
  g_lAppIncTagsEditor=0
  g_lAppIncMP3Burner=1
  g_lAppIncWMABurner=1
  g_lAppIncACMConverter=0
  g_lAppIncItemsLists=1
  g_lAppIncTree=1
  g_lAppIncTTS=0)
set(TREVANTO_FEATURED_TOOL_SHIPPED lAppIncAudioBurner)

# The keys a featured tool may name, with the tool each one stands for.
set(TREVANTO_FEATURED_KEYS
  "lAppIncConverter=Audio Converter"
  "lAppIncJoin=Audio Joiner"
  "lAppIncSplit=Audio Splitter"
  "lAppIncEditor=Audio Analyser"
  "lAppIncMicRec=Audio Recorder"
  "lAppIncAudioBurner=Audio CD Maker"
  "lAppIncCDRipper=Audio CD Ripper"
  "lAppIncACMConverter=ACM Converter"
  "lAppIncMP3Burner=MP3 CD Maker"
  "lAppIncWMABurner=WMA CD Maker"
  "lAppIncTTS=Text To Speech")

# trevanto_tool_config(<header> <all tools> <featured tool> [<name>=<value> ...])
#
# Checks one configuration and writes it as the header <header>. Switches not
# given keep their shipped values; <all tools> true turns every switch on.
# Fails the configure step on a switch that is no whole 32-bit number and on a
# featured tool that names a tool switched off. Sets TREVANTO_TOOL_PAIRS in the
# caller to the values in effect as "name=value" texts.
function(trevanto_tool_config header all_tools featured)
  set(given ${ARGN})
  set(pairs "")
  set(lines "")
  foreach(entry IN LISTS TREVANTO_TOOL_SWITCHES)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
    set(name ${CMAKE_MATCH_1})
    set(value ${CMAKE_MATCH_2})
    foreach(g IN LISTS given)
      if(g MATCHES "^${name}=(.*)$")
        set(value "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    string(STRIP "${value}" value)
    if(NOT value MATCHES "^-?[0-9]+$")
      message(FATAL_ERROR "${name} must be a whole number (1 = the tool is offered, 0 = it is not), not \"${value}\".")
    endif()
    # Leading zeros would make an octal number in C++.
    string(REGEX REPLACE "^(-?)0+([0-9])" "\\1\\2" value "${value}")
    string(LENGTH "${value}" digits)
    if(digits GREATER 11 OR value GREATER 2147483647 OR value LESS -2147483648)
      message(FATAL_ERROR "${name} must fit a 32-bit integer, not ${value}.")
    endif()
    if(all_tools)
      set(value 1)
    endif()
    set(switch_${name} ${value})
    list(APPEND pairs "${name}=${value}")
    string(REGEX REPLACE "^g_l" "k" constant "${name}")
    string(APPEND lines "inline constexpr int32_t ${constant} = ${value};\n")
  endforeach()

  # The featured tool: one of the keys, and that tool offered.
  set(tool "")
  foreach(entry IN LISTS TREVANTO_FEATURED_KEYS)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
    if(featured STREQUAL CMAKE_MATCH_1)
      set(tool "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(tool)
    if(NOT switch_g_${featured} STREQUAL "1")
      message(FATAL_ERROR
        "g_sFeaturedTool=${featured} names ${tool}, which this build does not offer "
        "(g_${featured}=${switch_g_${featured}}). Switch it on with -Dg_${featured}=1 or "
        "-DTREVANTO_ALL_TOOLS=ON, or feature a tool that is on.")
    endif()
  elseif(NOT featured STREQUAL "")
    message(WARNING "g_sFeaturedTool=${featured} is no featured-tool key: the top toolbar gets no featured button.")
  endif()
  list(APPEND pairs "g_sFeaturedTool=${featured}")

  # The text as a C++ string literal.
  set(literal "${featured}")
  string(REPLACE "\\" "\\\\" literal "${literal}")
  string(REPLACE "\"" "\\\"" literal "${literal}")
  string(REPLACE "\n" "\\n" literal "${literal}")
  string(REPLACE "\r" "\\r" literal "${literal}")

  file(CONFIGURE OUTPUT "${header}" @ONLY CONTENT
"#pragma once
// The tool switches and the featured tool of this build, written by the
// configure step (cmake/BuildConfig.cmake). Do not edit: configure again.
#include <cstdint>

namespace app::build {

${lines}
inline constexpr char kFeaturedTool[] = \"${literal}\";

} // namespace app::build
")
  set(TREVANTO_TOOL_PAIRS "${pairs}" PARENT_SCOPE)
endfunction()

# The build's own configuration, from the cache: each switch and the featured
# tool may be set on the command line; TREVANTO_ALL_TOOLS turns every switch
# on. Writes <dir>/AppBuildConfig.h and prints the values in effect.
function(trevanto_build_config dir)
  option(TREVANTO_ALL_TOOLS "Offer every tool: every g_lAppInc* switch is 1 whatever its own value" OFF)
  set(given "")
  foreach(entry IN LISTS TREVANTO_TOOL_SWITCHES)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" CACHE STRING
      "1: the tool is offered in the main window's menus and bars; 0: built but not offered")
    list(APPEND given "${CMAKE_MATCH_1}=${${CMAKE_MATCH_1}}")
  endforeach()
  set(g_sFeaturedTool "${TREVANTO_FEATURED_TOOL_SHIPPED}" CACHE STRING
    "The tool with a button of its own on the top toolbar (a switch name without g_, e.g. lAppIncConverter)")
  trevanto_tool_config("${dir}/AppBuildConfig.h" "${TREVANTO_ALL_TOOLS}" "${g_sFeaturedTool}" ${given})
  message(STATUS "Tool switches of this build:")
  foreach(pair IN LISTS TREVANTO_TOOL_PAIRS)
    message(STATUS "${pair}")
  endforeach()
endfunction()
