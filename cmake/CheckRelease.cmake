# Checks that every place that repeats the release by hand agrees with project(VERSION): the
# newest entry of data/changelog and the upstream part of the Debian changelog's newest version;
# and that the Debian copyright is upstream's. The manual page and the AppStream metadata take
# both from the build.
#   cmake -DSOURCE_DIR=... -DVERSION=... -P cmake/CheckRelease.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)
set(failures "")

tallix_read_changelog("${SOURCE_DIR}/data/changelog" upstream)
if(NOT upstream_VERSION STREQUAL VERSION)
    string(APPEND failures "data/changelog: version ${upstream_VERSION}, project ${VERSION}\n")
endif()

if(EXISTS "${SOURCE_DIR}/debian/changelog")
    tallix_read_changelog("${SOURCE_DIR}/debian/changelog" debian)
    string(REGEX REPLACE "^([0-9]+:)?(.*)-[^-]+$" "\\2" debian_upstream "${debian_VERSION}")
    if(NOT debian_upstream STREQUAL VERSION)
        string(APPEND failures "debian/changelog: version ${debian_VERSION}, project ${VERSION}\n")
    endif()
endif()

# The package's copyright is upstream's, word for word.
if(EXISTS "${SOURCE_DIR}/debian/copyright")
    file(READ "${SOURCE_DIR}/debian/copyright" debian_copyright)
    file(READ "${SOURCE_DIR}/data/copyright" upstream_copyright)
    if(NOT debian_copyright STREQUAL upstream_copyright)
        string(APPEND failures "debian/copyright differs from data/copyright\n")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "The release is not the same everywhere:\n${failures}")
endif()
message(STATUS "Release ${VERSION} of ${upstream_DATE} everywhere")
