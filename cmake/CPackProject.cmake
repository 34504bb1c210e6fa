# Read by cpack: the archives' times are the release date's, unless SOURCE_DATE_EPOCH says
# otherwise, so that two builds of one source give the same package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TALLIX_RELEASE_EPOCH}")
endif()
