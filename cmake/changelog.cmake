# doc/changelog (debian/changelog is a link to it) is the one place where the version and the
# release's date are written. Its top entry starts with "subarray-scan (VERSION) ..." and ends
# with " -- MAINTAINER  DATE", its date as `date -u -R` writes it ("Wed, 30 Dec 2026 09:15:00
# +0000").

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

# The release, from the top entry of changelog $1: SUBARRAY_SCAN_VERSION, and the release's day
# (YYYY-MM-DD) for the manual page's header, SUBARRAY_SCAN_RELEASE_DATE. Configure stops when
# either cannot be read.
function(subarray_scan_read_release changelog)
  file(READ ${changelog} text)
  string(REGEX MATCH "^subarray-scan \\(([0-9]+(\\.[0-9]+)*)\\)" header "${text}")
  set(version "${CMAKE_MATCH_1}")
  string(REGEX MATCH "\n -- [^ \n][^\n]* <[^>\n]+>  ([^\n]*)" trailer "${text}")
  set(date "${CMAKE_MATCH_1}")
  subarray_scan_read_changelog_date("${date}" release)
  if(NOT header OR NOT trailer OR release_PROBLEM)
    message(FATAL_ERROR "${changelog}: the top entry must start with 'subarray-scan (VERSION)', "
        "VERSION numbers joined by dots as CMake's project() needs, and end with ' -- NAME "
        "<ADDRESS>  DATE', DATE a moment as `date -u -R` writes it (read: version '${version}', "
        "date '${date}' ${release_PROBLEM}).")
  endif()
  set(SUBARRAY_SCAN_VERSION ${version} PARENT_SCOPE)
  set(SUBARRAY_SCAN_RELEASE_DATE ${release_DAY} PARENT_SCOPE)
endfunction()
