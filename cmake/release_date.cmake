# The release is the latest entry of doc/changelog: its version must be the project's, and its
# date, written as Debian changelogs write it ("Wed, 30 Dec 2026 09:15:00 +0000", in UTC, as
# `date -u -R` prints it), is the release's date in every form that the release's files need:
#   SUBARRAY_SCAN_RELEASE_EPOCH  seconds since 1970: the time stamp of every file in the packages
#                                unless SOURCE_DATE_EPOCH says otherwise, as Debian's tools take
#                                it from the changelog;
#   SUBARRAY_SCAN_RELEASE_DATE   YYYY-MM-DD, for the manual page's header.
# Every entry must name a real moment, later than the entry below it, and a greater version, so
# that a release made on the same day as the one before is still the newer one.

# Days since 1970-01-01 of a calendar date: count years from March, so that a leap day ends its
# year, then add whole years, the leap days before them, and the days of the months since March
# (153 days in every five months from March).
function(subarray_scan_days_since_1970 year month day result_variable)
  if(month LESS_EQUAL 2)
    math(EXPR year_from_march "${year} - 1")
    math(EXPR months_since_march "${month} + 9")
  else()
    set(year_from_march ${year})
    math(EXPR months_since_march "${month} - 3")
  endif()
  math(EXPR days "365 * ${year_from_march} + ${year_from_march} / 4 - ${year_from_march} / 100
      + ${year_from_march} / 400 + (153 * ${months_since_march} + 2) / 5 + ${day} - 1 - 719468")
  set(${result_variable} ${days} PARENT_SCOPE)
endfunction()

# Reads one changelog date into <prefix>_EPOCH and <prefix>_DAY (YYYY-MM-DD), or stops the
# configuration saying what is wrong with it.
function(subarray_scan_parse_changelog_date text prefix)
  set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(problem "")
  if(NOT text MATCHES
     "^([A-Z][a-z][a-z]), ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+][0-9][0-9][0-9][0-9])$")
    set(problem "is not of the form 'Wed, 30 Dec 2026 09:15:00 +0000'")
  else()
    set(weekday_name ${CMAKE_MATCH_1})
    set(fields ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6} ${CMAKE_MATCH_7})
    set(month_name ${CMAKE_MATCH_3})
    set(offset ${CMAKE_MATCH_8})
    # Without their leading zeros, which math() would not read as decimal.
    list(TRANSFORM fields REPLACE "^0+([0-9])" "\\1")
    list(GET fields 0 day)
    list(GET fields 1 year)
    list(GET fields 2 hour)
    list(GET fields 3 minute)
    list(GET fields 4 second)
    list(FIND month_names "${month_name}" month_index)
    math(EXPR month "${month_index} + 1")
    # The first day of the next month, less one, is the month's last.
    if(month EQUAL 12)
      math(EXPR next_year "${year} + 1")
      subarray_scan_days_since_1970(${next_year} 1 1 next_month_start)
    else()
      math(EXPR next_month "${month} + 1")
      subarray_scan_days_since_1970(${year} ${next_month} 1 next_month_start)
    endif()
    subarray_scan_days_since_1970(${year} ${month} 1 month_start)
    math(EXPR month_length "${next_month_start} - ${month_start}")
    if(month_index LESS 0)
      set(problem "has no month named '${month_name}'")
    elseif(NOT offset STREQUAL "+0000")
      set(problem "is not in UTC (+0000), as `date -u -R` writes it")
    elseif(year LESS 1970)
      set(problem "is before 1970")
    elseif(day LESS 1 OR day GREATER month_length)
      set(problem "names no such day (${month_name} ${year} has ${month_length} days)")
    elseif(hour GREATER 23 OR minute GREATER 59 OR second GREATER 59)
      set(problem "is not a time of day")
    else()
      subarray_scan_days_since_1970(${year} ${month} ${day} days)
      # 1970-01-01 was a Thursday.
      math(EXPR weekday "(${days} + 4) % 7")
      list(GET weekday_names ${weekday} true_weekday_name)
      if(NOT weekday_name STREQUAL true_weekday_name)
        set(problem "was a ${true_weekday_name}, not a ${weekday_name}")
      endif()
    endif()
  endif()
  if(problem)
    message(FATAL_ERROR "doc/changelog: the date '${text}' ${problem}.")
  endif()
  math(EXPR epoch "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second}")
  string(LENGTH "${month}" month_digits)
  string(LENGTH "${day}" day_digits)
  if(month_digits EQUAL 1)
    set(month 0${month})
  endif()
  if(day_digits EQUAL 1)
    set(day 0${day})
  endif()
  set(${prefix}_EPOCH ${epoch} PARENT_SCOPE)
  set(${prefix}_DAY ${year}-${month}-${day} PARENT_SCOPE)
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
    subarray_scan_parse_changelog_date("${CMAKE_MATCH_1}" entry)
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
