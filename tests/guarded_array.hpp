#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Where the elements sit against the unreadable pages around them: flush against the page that
// follows, so any read past the last element faults, or against the page before, so any read
// before the first one faults.
enum class guard_side : std::uint8_t { after_last, before_first };

// A copy of some elements on pages that are read-only, so any write through data() faults, with
// an unreadable page on each side.
class guarded_array {
  public:
    guarded_array(std::span<const std::int32_t> values, guard_side flush_against);
    guarded_array(const guarded_array&) = delete;
    guarded_array& operator=(const guarded_array&) = delete;
    guarded_array(guarded_array&&) = delete;
    guarded_array& operator=(guarded_array&&) = delete;
    ~guarded_array();

    // Non-const because the routine under test takes a pointer to non-const elements.
    [[nodiscard]] std::int32_t* data() const { return first_; }

  private:
    void* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    std::int32_t* first_ = nullptr;
};
