#pragma once
// A vector with room for N elements from the moment it is made, copies included (a plain vector's copy
// has only as much room as it holds). A list that fills up during a race — a trail's points, the
// triggers an animator is sent — so does not touch the heap until it outgrows N.

#include <cstddef>
#include <vector>

namespace fl {

template <class T, std::size_t N>
class ReservedVector : public std::vector<T> {
 public:
  ReservedVector() { this->reserve(N); }
  ReservedVector(const ReservedVector& other) : ReservedVector() { this->assign(other.begin(), other.end()); }
  ReservedVector(ReservedVector&& other) noexcept = default;
  ReservedVector& operator=(const ReservedVector& other) {
    this->assign(other.begin(), other.end());
    return *this;
  }
  ReservedVector& operator=(ReservedVector&& other) noexcept = default;
  ~ReservedVector() = default;
};

}  // namespace fl
