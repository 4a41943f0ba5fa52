# SPDX-License-Identifier: GPL-3.0-or-later
# Wine's settings as the scripts have them (scripts/wine.env), for tests
# that run under Wine: WINE_SETTINGS, a list of NAME=value, and for each
# screen density the tests run at, WINE_PREFIX_<dpi> and a place in
# WINE_DPIS.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/wine.env wine_lines REGEX "^[A-Z_0-9]+=")
set(WINE_SETTINGS "")
set(WINE_DPIS "")
foreach(line IN LISTS wine_lines)
  string(REPLACE "@ROOT@" "${PROJECT_SOURCE_DIR}" line "${line}")
  string(FIND "${line}" "=" equals)
  string(SUBSTRING "${line}" 0 ${equals} name)
  math(EXPR equals "${equals} + 1")
  string(SUBSTRING "${line}" ${equals} -1 value)
  if(name MATCHES "^TROMPILA_WINE_PREFIX_([0-9]+)$")
    set(WINE_PREFIX_${CMAKE_MATCH_1} "${value}")
    list(APPEND WINE_DPIS ${CMAKE_MATCH_1})
  else()
    list(APPEND WINE_SETTINGS "${name}=${value}")
  endif()
endforeach()
