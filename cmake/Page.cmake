# SPDX-License-Identifier: GPL-3.0-or-later
# trompila_add_page(target page [SITE] [EVAL] [FIRST_STATE] TITLE t LANGUAGE l [BEFORE js]):
# one self-contained page for a program built with emscripten, with the
# icon, the project's description and, where the device lacks Comic Sans
# MS, its stand-in inside (PAGE_FONT; src/vcl/web/make-page.py, on the
# layer's Page.html). SITE makes the page of the installable site, which
# names its manifest and service worker; EVAL lets a test driver run scripts in the page. FIRST_STATE has the page
# make the program's window as it loads, from the record of what the
# program tells the page until it first waits for the user
# (src/vcl/web/first-state.mjs, run under node).
find_file(COMIC_NEUE_WOFF2 ComicNeue-Regular.woff2 PATHS /usr/share/fonts-comic-neue/woff2 NO_CMAKE_FIND_ROOT_PATH)
if(NOT COMIC_NEUE_WOFF2)
  message(FATAL_ERROR "The page carries Comic Neue: install fonts-comic-neue")
endif()
# The page carries only the letters French is written in (Latin-1, œ, the
# quotes, dashes and ellipsis, the euro): a third lighter, and quicker to
# decode. A character outside them is drawn in the next family.
find_program(PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
if(NOT PYFTSUBSET)
  message(FATAL_ERROR "The page carries a part of Comic Neue: install fonts (pyftsubset)")
endif()
# Made again, and every page with it, whenever the font or these letters
# change (they are written here).
set(PAGE_FONT ${CMAKE_BINARY_DIR}/ComicNeue-Regular-fr.woff2)
add_custom_command(OUTPUT ${PAGE_FONT}
  COMMAND ${PYFTSUBSET} ${COMIC_NEUE_WOFF2}
    --unicodes=U+0020-007E,U+00A0-00FF,U+0152-0153,U+2013-2014,U+2018-201E,U+2026,U+20AC
    --flavor=woff2 --output-file=${PAGE_FONT}
  DEPENDS ${COMIC_NEUE_WOFF2} ${CMAKE_CURRENT_LIST_FILE} VERBATIM)
add_custom_target(page_font DEPENDS ${PAGE_FONT})

function(trompila_add_page target page)
  cmake_parse_arguments(PAGE "SITE;EVAL;FIRST_STATE" "TITLE;LANGUAGE;BEFORE" "" ${ARGN})
  set(make_page ${PROJECT_SOURCE_DIR}/src/vcl/web/make-page.py)
  set(template ${PROJECT_SOURCE_DIR}/src/vcl/web/Page.html)
  set(icon ${CMAKE_BINARY_DIR}/icons/32x32/${APP_ID}.png)  # made by the icons target
  set(options "")
  if(PAGE_SITE)
    list(APPEND options --site)
  endif()
  if(PAGE_EVAL)
    list(APPEND options --allow-eval)  # a test driver's page
  endif()
  string(MAKE_C_IDENTIFIER "${page}" page_target)
  set(first_state "")
  if(PAGE_FIRST_STATE)
    find_program(NODE node REQUIRED)
    set(recorder ${PROJECT_SOURCE_DIR}/src/vcl/web/first-state.mjs)
    set(first_state ${CMAKE_CURRENT_BINARY_DIR}/${page_target}.first-state.json)
    add_custom_command(OUTPUT ${first_state}
      COMMAND ${NODE} ${recorder} $<TARGET_FILE:${target}> ${first_state}
      DEPENDS ${target} $<TARGET_FILE:${target}> ${recorder} VERBATIM)
    list(APPEND options --first-state ${first_state})
  endif()
  add_custom_command(OUTPUT ${page}
    COMMAND Python3::Interpreter ${make_page} --template ${template}
      --program $<TARGET_FILE:${target}> --output ${page} --title "${PAGE_TITLE}"
      --description "${PROJECT_DESCRIPTION}" --language "${PAGE_LANGUAGE}"
      --icon ${icon} --font "Comic Neue=${PAGE_FONT}" --before "${PAGE_BEFORE}" ${options}
    DEPENDS ${target} $<TARGET_FILE:${target}> icons ${make_page} ${template} ${first_state} ${PAGE_FONT}
    VERBATIM)
  add_custom_target(${page_target} ALL DEPENDS ${page})
  add_dependencies(${page_target} page_font)
endfunction()
