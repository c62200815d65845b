# Fails when the changelog's newest release is not the project's version, or has no date that
# can be read: the package, its manual pages and its metainfo take both from there.
# Run as: cmake -DCHANGELOG=<file> -DVERSION=<project version> -P check_release.cmake
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
ovv_read_release(${CHANGELOG} version date)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "the changelog's newest release is \"${version}\", the project's version is ${VERSION}")
endif()
if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  message(FATAL_ERROR "the changelog's newest release has no date that can be read")
endif()
message(STATUS "The changelog's newest release is ${version} of ${date}")
