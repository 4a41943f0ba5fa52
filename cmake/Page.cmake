# SPDX-License-Identifier: GPL-3.0-or-later
# trompila_add_page(target page [SITE] [EVAL] TITLE t LANGUAGE l [BEFORE js]):
# one self-contained page for a program built with emscripten, with the
# icon, the project's description and, where the device lacks Comic Sans
# MS, its stand-in inside (src/vcl/web/make-page.py, on the layer's
# Page.html). SITE makes the page
# of the installable site, which names its manifest and service worker;
# EVAL lets a test driver run scripts in the page.
find_file(COMIC_NEUE_WOFF2 ComicNeue-Regular.woff2 PATHS /usr/share/fonts-comic-neue/woff2 NO_CMAKE_FIND_ROOT_PATH)
if(NOT COMIC_NEUE_WOFF2)
  message(FATAL_ERROR "The page carries Comic Neue: install fonts-comic-neue")
endif()

function(trompila_add_page target page)
  cmake_parse_arguments(PAGE "SITE;EVAL" "TITLE;LANGUAGE;BEFORE" "" ${ARGN})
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
  add_custom_command(OUTPUT ${page}
    COMMAND Python3::Interpreter ${make_page} --template ${template}
      --program $<TARGET_FILE:${target}> --output ${page} --title "${PAGE_TITLE}"
      --description "${PROJECT_DESCRIPTION}" --language "${PAGE_LANGUAGE}"
      --icon ${icon} --font "Comic Neue=${COMIC_NEUE_WOFF2}" --before "${PAGE_BEFORE}" ${options}
    DEPENDS ${target} $<TARGET_FILE:${target}> icons ${make_page} ${template} VERBATIM)
  add_custom_target(${page_target} ALL DEPENDS ${page})
endfunction()
