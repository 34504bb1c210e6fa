# The contact address shown to a winning player: one plain address on one line.
function(tallix_check_contact_email value)
    if(NOT value MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
        message(FATAL_ERROR
            "TALLIX_CONTACT_EMAIL must be one e-mail address on one line, such as "
            "name@example.org; got \"${value}\"")
    endif()
endfunction()

# Run as a script (cmake -DTALLIX_CONTACT_EMAIL=... -P ContactEmail.cmake) to check one value.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    tallix_check_contact_email("${TALLIX_CONTACT_EMAIL}")
endif()
