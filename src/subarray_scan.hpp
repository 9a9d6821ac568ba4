#pragma once

#include <cstdint>

// Prints, as one decimal line on stdout, the largest number of non-zero elements found in any
// contiguous range of arr[0] .. arr[n-1]; prints 0 when n is 0 or less.
//
// Only the first n elements are read, and none is written. arr is not touched at all when n is
// 0 or less, so it may then be null. The routine does not flush: the line stays in stdout's
// buffer unless stdout is line-buffered (a terminal), where printf writes it at once. Either way
// the caller is the one to check the stream for a failed write.
//
// Every range is counted from scratch, so the cost grows with the cube of n.
void length_of_the_longest_non_zero_subarray(std::int32_t* arr, std::int32_t n);
