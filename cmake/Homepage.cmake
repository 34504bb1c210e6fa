# The homepage, written as given into the package's control file and the AppStream metadata's
# XML: one http or https address, with nothing that a control field or XML would read otherwise.
function(tallix_check_homepage value)
    if(NOT value MATCHES "^https?://[^] \t\r\n<>&\"'[]+$")
        message(FATAL_ERROR
            "TALLIX_HOMEPAGE must be one http or https address, such as https://example.org/tallix; "
            "got \"${value}\"")
    endif()
endfunction()

# Run as a script (cmake -DTALLIX_HOMEPAGE=... -P Homepage.cmake) to check one value.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    tallix_check_homepage("${TALLIX_HOMEPAGE}")
endif()
