# Read by cpack: the archives' times are the last commit's, unless SOURCE_DATE_EPOCH says
# otherwise, so that two builds of one commit give the same package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_TALLIX_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT epoch MATCHES "^[0-9]+$")
        # Not a git checkout: the time of the release in the changelog.
        set(epoch 1797940800)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
