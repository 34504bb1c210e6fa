# Checks that the binary package of debian/control says what CPack's package says: the same
# section, fixed dependencies, recommendations and description, so that the two ways to a .deb
# cannot drift apart (the maintainer and homepage are settings of the CMake build).
#   cmake -DCONTROL=debian/control -DSECTION=... -DDEPENDS=... -DRECOMMENDS=... -DSUMMARY=...
#         -DDESCRIPTION_FILE=... -P cmake/CheckDebianControl.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${CONTROL}" control)
# Continuation lines joined to their field, a paragraph break kept as an empty line.
string(REGEX REPLACE "\n[ \t]+" "\t" control "${control}")
string(REPLACE ";" "\\;" control "${control}")
string(REPLACE "\n" ";" lines "${control}")
set(failures "")

# field NAME OUT: the value of NAME in the source or binary paragraph, continuations as tabs.
macro(field name out)
    set(${out} "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^${name}:[ \t]*(.*)$")
            set(${out} "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endmacro()
# The comma-separated list of a field, blanks and substitution variables dropped, sorted. A
# function, not a macro: a macro would read the ${...} of a substitution variable as CMake's.
function(relations text out)
    string(REGEX REPLACE "[ \t]" "" items "${text}")
    string(REGEX REPLACE "\\$\\{[^}]*\\}" "" items "${items}")
    string(REPLACE "," ";" items "${items}")
    list(REMOVE_ITEM items "")
    list(SORT items)
    set(${out} "${items}" PARENT_SCOPE)
endfunction()
function(expect what got want)
    if(NOT "${got}" STREQUAL "${want}")
        set(failures "${failures}${what}: debian/control \"${got}\", CMake \"${want}\"\n"
            PARENT_SCOPE)
    endif()
endfunction()

field(Section value)
expect(Section "${value}" "${SECTION}")
foreach(name Depends Recommends)
    string(TOUPPER ${name} upper)
    field(${name} value)
    relations("${value}" got)
    relations("${${upper}}" want)
    expect(${name} "${got}" "${want}")
endforeach()
field(Description value)
string(REPLACE "\t" "\n" value "${value}")
file(READ "${DESCRIPTION_FILE}" body)
expect(Description "${value}" "${SUMMARY}\n${body}")

if(failures)
    message(FATAL_ERROR "debian/control and CPack's package differ:\n${failures}")
endif()
message(STATUS "debian/control says what CPack's package says")
