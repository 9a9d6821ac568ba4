# doc/changelog (debian/changelog is a link to it) is the one place where the version and the
# release's date are written. Each entry starts with "subarray-scan (VERSION) ..." and ends with
# " -- MAINTAINER  DATE", its date as `date -u -R` writes it ("Wed, 30 Dec 2026 09:15:00 +0000").
#
# Included, it gives configure the top entry (subarray_scan_read_release). Run as
# `cmake -P cmake/changelog.cmake`, it checks the whole history, for the changelog gate: every
# entry whole, every date a real moment, and each entry newer, in version and date, than the one
# below it, so that a release made on the same day as the one before is still the newer one.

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

# Splits changelog file $1 into its entries' versions (<prefix>_VERSIONS) and dates
# (<prefix>_DATES), newest first, or stops configure when an entry lacks its first or last line.
function(subarray_scan_changelog_entries changelog prefix)
  file(READ ${changelog} text)
  string(REGEX MATCHALL "(^|\n)subarray-scan \\([^)\n]*\\)" headers "${text}")
  string(REGEX MATCHALL "\n -- [^\n]*" trailers "${text}")
  list(LENGTH headers entry_count)
  list(LENGTH trailers trailer_count)
  if(entry_count EQUAL 0 OR NOT entry_count EQUAL trailer_count)
    message(FATAL_ERROR "${changelog}: ${entry_count} entries begin and ${trailer_count} end; "
        "each entry needs its header line and its ' -- ' line.")
  endif()
  set(versions "")
  set(dates "")
  foreach(header trailer IN ZIP_LISTS headers trailers)
    string(REGEX REPLACE ".*\\((.*)\\)$" "\\1" version "${header}")
    if(NOT trailer MATCHES "^\n -- [^ ].* <[^>]+>  (.*)$")
      message(FATAL_ERROR "${changelog}: the entry for ${version} does not end with "
          "' -- NAME <ADDRESS>  DATE'.")
    endif()
    list(APPEND versions "${version}")
    list(APPEND dates "${CMAKE_MATCH_1}")
  endforeach()
  set(${prefix}_VERSIONS "${versions}" PARENT_SCOPE)
  set(${prefix}_DATES "${dates}" PARENT_SCOPE)
endfunction()

# The release, from the top entry of changelog $1: SUBARRAY_SCAN_VERSION, and the release's day
# (YYYY-MM-DD) for the manual page's header, SUBARRAY_SCAN_RELEASE_DATE.
function(subarray_scan_read_release changelog)
  subarray_scan_changelog_entries(${changelog} entries)
  list(GET entries_VERSIONS 0 version)
  list(GET entries_DATES 0 date)
  if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)*$")
    message(FATAL_ERROR "${changelog}: the latest entry's version '${version}' is not numbers "
        "joined by dots, which CMake's project() needs.")
  endif()
  subarray_scan_read_changelog_date("${date}" release)
  if(release_PROBLEM)
    message(FATAL_ERROR "${changelog}: the date '${date}' of the entry for ${version} "
        "${release_PROBLEM}.")
  endif()
  set(SUBARRAY_SCAN_VERSION ${version} PARENT_SCOPE)
  set(SUBARRAY_SCAN_RELEASE_DATE ${release_DAY} PARENT_SCOPE)
endfunction()

# The whole history's checks, which dpkg-parsechangelog does not make.
function(subarray_scan_check_changelog changelog)
  subarray_scan_changelog_entries(${changelog} entries)
  set(newer_version "")
  foreach(version date IN ZIP_LISTS entries_VERSIONS entries_DATES)
    subarray_scan_read_changelog_date("${date}" entry)
    if(entry_PROBLEM)
      message(FATAL_ERROR "${changelog}: the date '${date}' of the entry for ${version} "
          "${entry_PROBLEM}.")
    endif()
    if(newer_version AND (NOT version VERSION_LESS newer_version
                          OR NOT entry_EPOCH LESS newer_epoch))
      message(FATAL_ERROR "${changelog}: the entry for ${newer_version} must have a greater "
          "version and a later date than the one below it, for ${version}.")
    endif()
    set(newer_version ${version})
    set(newer_epoch ${entry_EPOCH})
  endforeach()
  list(LENGTH entries_VERSIONS count)
  message(STATUS "${changelog}: ${count} entries, each whole and newer than the one below it")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  subarray_scan_check_changelog(${CMAKE_CURRENT_LIST_DIR}/../doc/changelog)
endif()
