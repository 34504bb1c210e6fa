# One case of cmake/CheckDebian.cmake on a small debian/ and data/ of its own: FILE edited,
# FROM replaced by TO ("\n" a newline), then checked; the check's words are the test's output.
#   cmake -DSOURCE_DIR=... -DWORK=... -DFILE=debian/control -DFROM=... -DTO=...
#         -P tests/debian-agreement.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/data/changelog" [=[tallix (1.0.0) unstable; urgency=medium

  * First release.

 -- The Tallix developers <tallix@orvane.org>  Tue, 22 Dec 2026 12:00:00 +0000
]=])
file(WRITE "${WORK}/debian/changelog" [=[tallix (1.0.0-1) unstable; urgency=medium

  * Initial release.

 -- The Tallix developers <tallix@orvane.org>  Fri, 25 Dec 2026 11:00:00 +0000
]=])
set(copyright [=[Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: tallix

Files: *
Copyright: 2026 The Tallix developers
License: MIT

License: MIT
 Permission is hereby granted; see the MIT license.
 .
 The above copyright notice shall be included.
]=])
file(WRITE "${WORK}/data/copyright" "${copyright}")
file(WRITE "${WORK}/debian/copyright" "${copyright}")
file(WRITE "${WORK}/debian/control" [=[Source: tallix
Section: games
Build-Depends: debhelper-compat (= 13)

Package: tallix
Architecture: any
Depends: fonts-liberation,
         fonts-texgyre,
         ${misc:Depends},
         ${shlibs:Depends},
Recommends: qt6-wayland,
Description: matchstick game against the computer
 Twenty-five matchsticks lie between you and the computer.
 The computer is hard to beat.
]=])
file(WRITE "${WORK}/description.txt"
    "Twenty-five matchsticks lie between you and the computer.\nThe computer is hard to beat.")

if(DEFINED FILE AND NOT FILE STREQUAL "")
    string(REPLACE "\\n" "\n" FROM "${FROM}")
    string(REPLACE "\\n" "\n" TO "${TO}")
    file(READ "${WORK}/${FILE}" text)
    string(FIND "${text}" "${FROM}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the case does not apply: no \"${FROM}\" in ${FILE}")
    endif()
    string(REPLACE "${FROM}" "${TO}" text "${text}")
    file(WRITE "${WORK}/${FILE}" "${text}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DDEBIAN_DIR=${WORK}/debian -DDATA_DIR=${WORK}/data
    -DVERSION=1.0.0 -DSECTION=games "-DDEPENDS=fonts-liberation, fonts-texgyre"
    -DRECOMMENDS=qt6-wayland "-DSUMMARY=matchstick game against the computer"
    -DDESCRIPTION_FILE=${WORK}/description.txt -P ${SOURCE_DIR}/cmake/CheckDebian.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(status EQUAL 0)
    message("agrees")
else()
    message("disagrees")
endif()
