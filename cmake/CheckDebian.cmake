# Checks that debian/ says at least what upstream says, so that the two ways to a .deb cannot
# drift apart: the Debian changelog's newest entry packages this release, on or after its date;
# every paragraph of data/copyright stands in debian/copyright; the binary package has CPack's
# section and summary, its fixed dependencies and recommendation, and its description first. A
# maintainer's additions (a Debian revision, a Files: debian/* paragraph, another dependency, a
# paragraph of description) are theirs to make.
#   cmake -DDEBIAN_DIR=... -DDATA_DIR=... -DVERSION=... -DSECTION=... -DDEPENDS=...
#         -DRECOMMENDS=... -DSUMMARY=... -DDESCRIPTION_FILE=... -P cmake/CheckDebian.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)
set(failures "")

tallix_read_changelog("${DATA_DIR}/changelog" upstream)
tallix_read_changelog("${DEBIAN_DIR}/changelog" debian)
string(REGEX REPLACE "^([0-9]+:)?(.*)-[^-]+$" "\\2" debian_upstream "${debian_VERSION}")
if(NOT debian_upstream STREQUAL VERSION)
    string(APPEND failures "debian/changelog: version ${debian_VERSION}, project ${VERSION}\n")
endif()
if(debian_EPOCH LESS upstream_EPOCH)
    string(APPEND failures
        "debian/changelog: packaged on ${debian_DATE}, before the release of ${upstream_DATE}\n")
endif()

# Paragraphs compared whole, as text: a unit separator stands for CMake's list separator meanwhile.
string(ASCII 31 unit)
file(READ "${DATA_DIR}/copyright" upstream_copyright)
file(READ "${DEBIAN_DIR}/copyright" debian_copyright)
string(STRIP "${upstream_copyright}" upstream_copyright)
string(REPLACE ";" "${unit}" paragraphs "${upstream_copyright}")
string(REGEX REPLACE "\n[ \t]*\n" ";" paragraphs "${paragraphs}")
string(REGEX REPLACE "\n[ \t]*\n" "\n\n" debian_copyright "\n\n${debian_copyright}\n\n")
foreach(paragraph IN LISTS paragraphs)
    string(REPLACE "${unit}" ";" paragraph "${paragraph}")
    string(FIND "${debian_copyright}" "\n\n${paragraph}\n\n" at)
    if(at LESS 0)
        string(REGEX MATCH "^[^\n]*" first "${paragraph}")
        string(APPEND failures "debian/copyright: no paragraph \"${first}\" as data/copyright has it\n")
    endif()
endforeach()

file(READ "${DEBIAN_DIR}/control" control)
# Continuation lines joined to their field, a paragraph break kept as an empty line.
string(REGEX REPLACE "\n[ \t]+" "\t" control "${control}")
string(REPLACE ";" "\\;" control "${control}")
string(REPLACE "\n" ";" lines "${control}")
# field NAME OUT: the value of NAME, the binary paragraph's over the source's.
macro(field name out)
    set(${out} "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^${name}:[ \t]*(.*)$")
            set(${out} "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endmacro()
# The comma-separated list of a field, blanks and substitution variables dropped. A function, not
# a macro: a macro would read the ${...} of a substitution variable as CMake's.
function(relations text out)
    string(REGEX REPLACE "[ \t]" "" items "${text}")
    string(REGEX REPLACE "\\$\\{[^}]*\\}" "" items "${items}")
    string(REPLACE "," ";" items "${items}")
    list(REMOVE_ITEM items "")
    set(${out} "${items}" PARENT_SCOPE)
endfunction()

field(Section value)
if(NOT value STREQUAL SECTION)
    string(APPEND failures "debian/control: Section \"${value}\", CMake \"${SECTION}\"\n")
endif()
foreach(name Depends Recommends)
    string(TOUPPER ${name} upper)
    field(${name} value)
    relations("${value}" got)
    relations("${${upper}}" want)
    foreach(item IN LISTS want)
        if(NOT item IN_LIST got)
            string(APPEND failures "debian/control: ${name} lacks ${item}, which CMake gives\n")
        endif()
    endforeach()
endforeach()
field(Description value)
string(REPLACE "\t" "\n" value "${value}")
file(READ "${DESCRIPTION_FILE}" body)
set(want "${SUMMARY}\n${body}")
string(LENGTH "${want}\n.\n" length)
string(SUBSTRING "${value}" 0 ${length} start)
if(NOT value STREQUAL want AND NOT start STREQUAL "${want}\n.\n")
    string(APPEND failures
        "debian/control: Description \"${value}\" does not begin with CMake's \"${want}\"\n")
endif()

if(failures)
    message(FATAL_ERROR "debian/ does not say what upstream says:\n${failures}")
endif()
message(STATUS "debian/ says what upstream says (release ${VERSION} of ${upstream_DATE})")
