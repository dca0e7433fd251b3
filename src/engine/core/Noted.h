#pragma once
// A public field whose changes are counted. A system that follows the same field on many objects (the
// physics world follows every object's layer and every collider's shape) can then tell in one look whether
// any of them changed since it last looked, instead of reading them all each step.
//
// It reads as the value it holds (`->` reaches the value's members); an assignment that changes the value
// counts one change on `Counter` (a type with `static void Note()`).

#include <cstddef>
#include <utility>

namespace fl {

template <class T, class Counter>
class Noted {
 public:
  Noted() = default;
  Noted(const T& value) : value_(value) {}  // NOLINT: reads and writes as the plain field it replaces
  Noted(const Noted&) = default;
  Noted& operator=(const Noted& other) { return *this = other.value_; }
  Noted& operator=(const T& value) {
    if (!(value_ == value)) {
      value_ = value;
      Counter::Note();
    }
    return *this;
  }
  Noted& operator=(T&& value) {
    if (!(value_ == value)) {
      value_ = std::move(value);
      Counter::Note();
    }
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }
  // A list reads as one.
  decltype(auto) size() const requires requires(const T& t) { t.size(); }
  { return value_.size(); }
  bool empty() const requires requires(const T& t) { t.empty(); }
  { return value_.empty(); }
  decltype(auto) begin() const requires requires(const T& t) { t.begin(); }
  { return value_.begin(); }
  decltype(auto) end() const requires requires(const T& t) { t.end(); }
  { return value_.end(); }
  decltype(auto) front() const requires requires(const T& t) { t.front(); }
  { return value_.front(); }
  decltype(auto) back() const requires requires(const T& t) { t.back(); }
  { return value_.back(); }
  decltype(auto) operator[](std::size_t i) const requires requires(const T& t) { t[i]; }
  { return value_[i]; }

 private:
  T value_{};
};

}  // namespace fl
