# The release is written once: its version in project(), its date in the newest entry of
# data/changelog. tallix_read_changelog(FILE PREFIX) sets PREFIX_VERSION, PREFIX_DATE (YYYY-MM-DD,
# in UTC) and PREFIX_EPOCH (seconds since 1970) from the newest entry of a Debian-style changelog,
# the time as tools/changelog-date reads it for tools/release too.
function(tallix_read_changelog file prefix)
    file(STRINGS "${file}" lines)
    set(version "")
    foreach(line IN LISTS lines)
        if(version STREQUAL "" AND line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
            set(version "${CMAKE_MATCH_1}")
        elseif(NOT version STREQUAL "" AND line MATCHES "^ -- .*>  (.*)$")
            set(stamp "${CMAKE_MATCH_1}")
            break()
        endif()
    endforeach()
    if(NOT DEFINED stamp OR NOT stamp MATCHES
            "^[A-Z][a-z][a-z], [0-9][0-9]? [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [+-][0-9][0-9][0-9][0-9]$")
        message(FATAL_ERROR "${file}: no entry with a version and an RFC 5322 date at the top")
    endif()
    set(reader "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/changelog-date")
    execute_process(COMMAND sh "${reader}" "${file}"
        RESULT_VARIABLE result OUTPUT_VARIABLE read ERROR_VARIABLE error
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0 OR NOT read MATCHES "^([0-9]+) ([0-9-]+)$")
        message(FATAL_ERROR "${file}: no release time read from \"${stamp}\": ${error}")
    endif()
    set(epoch ${CMAKE_MATCH_1})
    set(date ${CMAKE_MATCH_2})
    set(${prefix}_VERSION "${version}" PARENT_SCOPE)
    set(${prefix}_DATE "${date}" PARENT_SCOPE)
    set(${prefix}_EPOCH "${epoch}" PARENT_SCOPE)
endfunction()
