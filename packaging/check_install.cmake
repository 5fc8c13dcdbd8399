# Installs the build into PREFIX and checks what a desktop finds there:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DICON_SIZES=16;24 -DDATADIR=share -DBINDIR=bin
#         -P check_install.cmake
foreach(v BUILD_DIR PREFIX APP_ID ICON_SIZES DATADIR BINDIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "check_install: ${v} is not given")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}); build everything first")
endif()

set(failures "")
macro(expect_file path)
  if(NOT EXISTS ${PREFIX}/${path})
    list(APPEND failures "missing: ${path}")
  endif()
endmacro()

set(desktop ${DATADIR}/applications/${APP_ID}.desktop)
# The search starts its text helper from the application's own folder.
expect_file(${BINDIR}/velanto-toravi-text)
expect_file(${desktop})
expect_file(${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
expect_file(${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size IN LISTS ICON_SIZES)
  set(png ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  expect_file(${png})
  if(EXISTS ${PREFIX}/${png})
    # A PNG starts with its signature and names its width and height at bytes 16 to 23.
    file(READ ${PREFIX}/${png} header LIMIT 24 HEX)
    math(EXPR want_hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${want_hex}" 2 -1 want_hex)
    string(LENGTH "${want_hex}" n)
    while(n LESS 8)
      string(PREPEND want_hex 0)
      math(EXPR n "${n} + 1")
    endwhile()
    string(TOLOWER "89504e470d0a1a0a0000000d49484452${want_hex}${want_hex}" want)
    if(NOT header STREQUAL want)
      list(APPEND failures "${png} is not a ${size}x${size} PNG")
    endif()
  endif()
endforeach()

# The launcher entry starts a program that was installed and shows an icon that was installed.
if(EXISTS ${PREFIX}/${desktop})
  file(STRINGS ${PREFIX}/${desktop} exec_lines REGEX "^Exec=")
  file(STRINGS ${PREFIX}/${desktop} icon_lines REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_lines}")
  string(REGEX REPLACE "^Icon=" "" icon "${icon_lines}")
  if(NOT exec OR NOT EXISTS ${PREFIX}/${BINDIR}/${exec})
    list(APPEND failures "Exec=${exec} is not an installed program in ${BINDIR}")
  endif()
  if(NOT icon STREQUAL APP_ID)
    list(APPEND failures "Icon=${icon} is not the installed icon ${APP_ID}")
  endif()
  file(READ ${PREFIX}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml metainfo)
  if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
    list(APPEND failures "the metainfo does not launch ${APP_ID}.desktop")
  endif()

  # The installed program finds everything it needs without the build: it answers from an
  # unrelated folder.
  set(program ${PREFIX}/${BINDIR}/${exec})
  if(EXISTS ${program})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${program} --help
      WORKING_DIRECTORY ${PREFIX}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^Usage: ${exec} ")
      list(APPEND failures "${program} --help failed (${rc}): ${out}${err}")
    endif()
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The installation in ${PREFIX} is incomplete:\n  ${text}")
endif()
message(STATUS "Installed tree in ${PREFIX} is complete")
