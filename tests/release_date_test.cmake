# The changelog's date reader (cmake/changelog.cmake), run as `cmake -P`: dates that show each
# of its fields, and dates that it must refuse, each failure naming its row.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/changelog.cmake)

# date | seconds since 1970 | day, for dates it must read
set(good_dates
    "Thu, 01 Jan 1970 00:00:00 +0000|0|1970-01-01"
    "Thu, 29 Feb 2024 13:45:07 +0000|1709214307|2024-02-29"
    "Fri, 31 Dec 2027 23:59:59 +0000|1830297599|2027-12-31"
    "Wed, 30 Dec 2026 09:15:00 +0000|1798622100|2026-12-30")
# date | what is wrong, for dates it must refuse
set(bad_dates
    "Tue, 30 Dec 2026 09:15:00 +0000|the wrong weekday"
    "Wed, 3 Dec 2026 09:15:00 +0000|a one-digit day"
    "Thu, 29 Feb 2023 10:00:00 +0000|a leap day in a year without one"
    "Wed, 30 Dec 2026 10:15:00 +0100|an offset other than UTC's"
    "Wed, 30 Dec 2026 24:00:00 +0000|an hour past 23"
    "Wed, 30 Dec 2026 09:15:00 +0000 |a space after it"
    "Wed, 31 Dec 1969 23:59:59 +0000|a moment before 1970")

set(failures "")
foreach(row IN LISTS good_dates)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 date)
  list(GET fields 1 epoch)
  list(GET fields 2 day)
  subarray_scan_read_changelog_date("${date}" read)
  if(read_PROBLEM OR NOT read_EPOCH STREQUAL epoch OR NOT read_DAY STREQUAL day)
    string(APPEND failures "'${date}': read as '${read_EPOCH}' and '${read_DAY}', not '${epoch}' "
        "and '${day}' (problem: '${read_PROBLEM}')\n")
  endif()
endforeach()
foreach(row IN LISTS bad_dates)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 date)
  list(GET fields 1 fault)
  subarray_scan_read_changelog_date("${date}" read)
  if(NOT read_PROBLEM)
    string(APPEND failures "'${date}' (${fault}): accepted as ${read_EPOCH}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the changelog's date reader is wrong on:\n${failures}")
endif()
