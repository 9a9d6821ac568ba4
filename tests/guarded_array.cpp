/*
 * Maps one private block of pages with no access, opens the middle ones just long enough to copy
 * the elements in, then leaves them read-only between two pages that stay closed. The constructor
 * unmaps the block before it throws, and otherwise the destructor gives it back whole.
 */
#include "guarded_array.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <span>
#include <stdexcept>

guarded_array::guarded_array(std::span<const std::int32_t> values, guard_side flush_against) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = values.size_bytes();
    // Rounds up to whole pages: with 4096-byte pages, 12 bytes take 4096 and 4100 take 8192. Empty
    // input would round to 0, so it gets one page.
    const std::size_t data_size = ((bytes + page - 1) / page * page) + (bytes == 0 ? page : 0);
    mapping_size_ = page + data_size + page;

    mapping_ = mmap(nullptr, mapping_size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        throw std::runtime_error("cannot map guarded pages");
    }
    const std::span<std::byte> data =
        std::span(static_cast<std::byte*>(mapping_), mapping_size_).subspan(page, data_size);
    if (mprotect(data.data(), data.size(), PROT_READ | PROT_WRITE) != 0) {
        // The destructor does not run for an object whose constructor throws, so the mapping is
        // released here.
        munmap(mapping_, mapping_size_);
        throw std::runtime_error("cannot open the data pages for writing");
    }
    // With 4096-byte pages, 12 bytes placed after_last start at offset 4084, so the last element
    // ends where the guard page begins.
    std::byte* const first_byte =
        flush_against == guard_side::after_last ? data.last(bytes).data() : data.data();
    if (bytes != 0) {
        std::memcpy(first_byte, values.data(), bytes);
    }
    if (mprotect(data.data(), data.size(), PROT_READ) != 0) {
        munmap(mapping_, mapping_size_);
        throw std::runtime_error("cannot make the data pages read-only");
    }
    // The copy made the elements there; this only gives them their type back.
    first_ = reinterpret_cast<std::int32_t*>(first_byte);  // NOLINT(*-pro-type-reinterpret-cast)
}

guarded_array::~guarded_array() { munmap(mapping_, mapping_size_); }
