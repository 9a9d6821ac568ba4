# The release's date, given once as YYYY-MM-DD (UTC) beside the version, in the forms that the
# release's files need:
#   SUBARRAY_SCAN_RELEASE_EPOCH           its midnight in seconds since 1970: the time stamp of
#                                         every file in the packages unless SOURCE_DATE_EPOCH
#                                         says otherwise, as Debian's tools take it from the
#                                         changelog;
#   SUBARRAY_SCAN_RELEASE_CHANGELOG_DATE  the same moment as a Debian changelog writes it.
# Day and month names are spelt out here rather than taken from the locale, so that the same
# tree gives the same bytes in any language.
function(subarray_scan_set_release_date date)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "The release date '${date}' is not of the form YYYY-MM-DD")
  endif()
  set(digits ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
  list(GET digits 2 day_of_month)
  # Without their leading zeros, which math() would not read as decimal.
  list(TRANSFORM digits REPLACE "^0+" "")
  list(GET digits 0 year)
  list(GET digits 1 month)
  list(GET digits 2 day)
  if(year LESS 1970 OR month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
    message(FATAL_ERROR "The release date '${date}' is not a date since 1970")
  endif()

  # Days since 1970-01-01 of a calendar date: count years from March, so that a leap day ends
  # its year, then add whole years, the leap days before them, and the days of the months since
  # March (153 days in every five months from March).
  if(month LESS_EQUAL 2)
    math(EXPR year_from_march "${year} - 1")
    math(EXPR months_since_march "${month} + 9")
  else()
    set(year_from_march ${year})
    math(EXPR months_since_march "${month} - 3")
  endif()
  math(EXPR days "365 * ${year_from_march} + ${year_from_march} / 4 - ${year_from_march} / 100
      + ${year_from_march} / 400 + (153 * ${months_since_march} + 2) / 5 + ${day} - 1 - 719468")
  math(EXPR epoch "${days} * 86400")

  # 1970-01-01 was a Thursday.
  math(EXPR weekday "(${days} + 4) % 7")
  set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
  list(GET weekday_names ${weekday} weekday_name)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR month_index "${month} - 1")
  list(GET month_names ${month_index} month_name)

  set(SUBARRAY_SCAN_RELEASE_EPOCH ${epoch} PARENT_SCOPE)
  set(SUBARRAY_SCAN_RELEASE_CHANGELOG_DATE
      "${weekday_name}, ${day_of_month} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
