/*
 * Replaces the plain global operator new and delete with malloc and free, adding one to a running
 * total at each request. While a unit size is set, requests of a multiple of it are also tallied
 * apart, within the total. The counters are relaxed atomics: no count is lost between threads, but
 * they order no other memory.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
std::atomic<long long> setAside{0};
std::atomic<std::size_t> setAsideUnit{0};
}  // namespace

long long fl::bench::AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

void fl::bench::SetSetAsideSize(std::size_t unit) {
  setAsideUnit.store(unit, std::memory_order_relaxed);
}

long long fl::bench::SetAsideCount() {
  return setAside.load(std::memory_order_relaxed);
}

// Every heap allocation of the program passes here. (GCC cannot see that these replacements pair
// malloc with free themselves, hence the silenced warning.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t unit = setAsideUnit.load(std::memory_order_relaxed);
  // With a unit of 24, sizes 24 and 48 are counted here and 40 is not.
  if (unit != 0 && size % unit == 0) setAside.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would read as a failure here, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
