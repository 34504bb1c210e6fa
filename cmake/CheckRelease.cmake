# Checks that the newest entry of data/changelog is the release of project(VERSION); the manual
# page and the AppStream metadata take both from the build. What debian/ repeats is checked by
# cmake/CheckDebian.cmake, outside the tests: a package build must not fail on a maintainer's edit.
#   cmake -DSOURCE_DIR=... -DVERSION=... -P cmake/CheckRelease.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)

tallix_read_changelog("${SOURCE_DIR}/data/changelog" upstream)
if(NOT upstream_VERSION STREQUAL VERSION)
    message(FATAL_ERROR "data/changelog: version ${upstream_VERSION}, project ${VERSION}")
endif()
message(STATUS "Release ${VERSION} of ${upstream_DATE}")
