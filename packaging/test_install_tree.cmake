cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix, checks that every file lands where a desktop looks
# for it, moves the whole tree elsewhere and plays a match there: the game must find its media
# relative to itself, with not one complaint on stderr.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -P test_install_tree.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(first ${WORK_DIR}/first)
set(moved ${WORK_DIR}/elsewhere/moved)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${first}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
  bin/zorubaton
  share/zorubaton/snd.wav share/zorubaton/boo.wav share/zorubaton/music1.mid
  share/applications/zorubaton.desktop
  share/metainfo/zorubaton.metainfo.xml
  share/man/man6/zorubaton.6.gz
  share/doc/zorubaton/copyright share/doc/zorubaton/changelog.gz
  share/doc/zorubaton/README.md share/doc/zorubaton/docs/playing.md
  share/doc/zorubaton/docs/settings-file.md share/doc/zorubaton/docs/headless-driver.md
  share/doc/zorubaton/docs/screenshot.png)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/zorubaton.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${first}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Nothing installed beyond the list, so a stray file shows up here before it reaches a package.
file(GLOB_RECURSE installed RELATIVE ${first} ${first}/*)
foreach(f ${installed})
  if(NOT f IN_LIST expected)
    message(FATAL_ERROR "installed but not expected: ${f}")
  endif()
endforeach()

# Each icon's PNG header holds the size its folder names (width and height at bytes 16-23).
foreach(size 16 22 24 32 48 64 128 256)
  file(READ ${first}/share/icons/hicolor/${size}x${size}/apps/zorubaton.png header
       LIMIT 24 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" n)
  while(n LESS 8)
    string(PREPEND hex 0)
    math(EXPR n "${n} + 1")
  endwhile()
  string(SUBSTRING "${header}" 0 16 magic)
  string(SUBSTRING "${header}" 32 16 dimensions)
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${hex}${hex}")
    message(FATAL_ERROR "icon ${size}: header ${header}")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
file(RENAME ${first} ${moved})
file(WRITE ${WORK_DIR}/match.txt "click Command2\nclick Command4\nticks 400\nclose\n")
execute_process(COMMAND ${moved}/bin/zorubaton --headless ${WORK_DIR}/match.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "\"ended\":true")
  message(FATAL_ERROR "the moved tree's game: status ${status}\n${err}${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
