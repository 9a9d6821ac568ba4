# The release is the latest entry of doc/changelog: its version must be the project's, and its
# date, written as Debian changelogs write it ("Wed, 30 Dec 2026 09:15:00 +0000", in UTC, as
# `date -u -R` prints it), is the release's date in every form that the release's files need:
#   SUBARRAY_SCAN_RELEASE_EPOCH  seconds since 1970: the time stamp of every file in the packages
#                                unless SOURCE_DATE_EPOCH says otherwise, as Debian's tools take
#                                it from the changelog;
#   SUBARRAY_SCAN_RELEASE_DATE   YYYY-MM-DD, for the manual page's header.
# Every entry must name a real moment, later than the entry below it, and a greater version, so
# that a release made on the same day as the one before is still the newer one.

# Reads one changelog date into <prefix>_EPOCH and <prefix>_DAY (YYYY-MM-DD), or sets
# <prefix>_PROBLEM to what is wrong with it. GNU date (coreutils, on every Debian system) judges
# it: a date is right exactly when date reads it and writes it back unchanged as `date -u -R`
# does, which checks weekday, day, month, time of day and offset at once. So a one-digit day is
# refused, since date never writes one.
function(subarray_scan_read_changelog_date text prefix)
  execute_process(
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
          date -u -d "${text}" "+%a, %d %b %Y %H:%M:%S %z|%s|%F"
      RESULT_VARIABLE failed OUTPUT_VARIABLE read ERROR_VARIABLE said
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  set(${prefix}_PROBLEM "" PARENT_SCOPE)
  if(failed OR NOT read MATCHES "^([^|]*)[|](-?[0-9]+)[|]([0-9-]+)$")
    set(${prefix}_PROBLEM "is not a moment that date can read (it said: ${said})" PARENT_SCOPE)
  elseif(NOT CMAKE_MATCH_1 STREQUAL text)
    set(${prefix}_PROBLEM "is not as `date -u -R` writes that moment: '${CMAKE_MATCH_1}'"
        PARENT_SCOPE)
  elseif(CMAKE_MATCH_2 LESS 0)
    set(${prefix}_PROBLEM "is before 1970" PARENT_SCOPE)
  else()
    set(${prefix}_EPOCH ${CMAKE_MATCH_2} PARENT_SCOPE)
    set(${prefix}_DAY ${CMAKE_MATCH_3} PARENT_SCOPE)
  endif()
endfunction()

function(subarray_scan_read_changelog changelog)
  file(READ ${changelog} text)
  # Each entry starts with "PACKAGE (VERSION) ..." and ends with " -- MAINTAINER  DATE".
  string(REGEX MATCHALL "(^|\n)${PROJECT_NAME} \\([^)\n]*\\)" headers "${text}")
  string(REGEX MATCHALL "\n -- [^\n]*" trailers "${text}")
  list(LENGTH headers entry_count)
  list(LENGTH trailers trailer_count)
  if(entry_count EQUAL 0 OR NOT entry_count EQUAL trailer_count)
    message(FATAL_ERROR "doc/changelog: ${entry_count} entries begin and ${trailer_count} end; "
        "each entry needs its header line and its ' -- ' line.")
  endif()
  set(newer_version "")
  math(EXPR last_entry "${entry_count} - 1")
  foreach(entry RANGE ${last_entry})
    list(GET headers ${entry} header)
    list(GET trailers ${entry} trailer)
    string(REGEX REPLACE ".*\\((.*)\\)$" "\\1" version "${header}")
    if(NOT trailer MATCHES "^\n -- [^ ].* <[^>]+>  (.*)$")
      message(FATAL_ERROR "doc/changelog: the entry for ${version} does not end with "
          "' -- NAME <ADDRESS>  DATE'.")
    endif()
    subarray_scan_read_changelog_date("${CMAKE_MATCH_1}" entry)
    if(entry_PROBLEM)
      message(FATAL_ERROR "doc/changelog: the date '${CMAKE_MATCH_1}' of the entry for "
          "${version} ${entry_PROBLEM}.")
    endif()
    if(entry EQUAL 0)
      if(NOT version STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "doc/changelog's latest entry is for ${version}, but CMakeLists.txt "
            "says ${PROJECT_VERSION}: a release adds its entry at the top of doc/changelog.")
      endif()
      set(SUBARRAY_SCAN_RELEASE_EPOCH ${entry_EPOCH} PARENT_SCOPE)
      set(SUBARRAY_SCAN_RELEASE_DATE ${entry_DAY} PARENT_SCOPE)
    elseif(NOT version VERSION_LESS newer_version OR NOT entry_EPOCH LESS newer_epoch)
      message(FATAL_ERROR "doc/changelog: the entry for ${newer_version} must have a greater "
          "version and a later date than the one below it, for ${version}.")
    endif()
    set(newer_version ${version})
    set(newer_epoch ${entry_EPOCH})
  endforeach()
endfunction()
