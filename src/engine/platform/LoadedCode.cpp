#include "engine/platform/LoadedCode.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace fl {

namespace {

struct Walk {
  const std::vector<std::string>* before = nullptr;
  std::vector<std::string>* names = nullptr;
  size_t released = 0;
};

int Visit(dl_phdr_info* info, size_t, void* data) {
  Walk& walk = *static_cast<Walk*>(data);
  const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  if (walk.names != nullptr) {
    if (!name.empty()) walk.names->push_back(name);
    return 0;
  }
  // The program itself has no name here, and what was loaded before is left as it is.
  if (name.empty() || std::find(walk.before->begin(), walk.before->end(), name) != walk.before->end())
    return 0;
  // The object's program headers lie in its first read-only page: every range is read before any is released.
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  std::array<std::pair<uintptr_t, uintptr_t>, 16> ranges{};
  size_t count = 0;
  for (int i = 0; i < info->dlpi_phnum && count < ranges.size(); ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) != 0 || ph.p_memsz == 0) continue;
    // Whole pages inside the segment only: its first and last may share a page with a writable neighbour.
    const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t last = (start + ph.p_memsz) & ~(page - 1);
    if (last > first) ranges[count++] = {first, last};
  }
  for (size_t i = 0; i < count; ++i) {
    const auto [first, last] = ranges[i];
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0)
      walk.released += last - first;
  }
  return 0;
}

}  // namespace

std::vector<std::string> LoadedCode::Objects() {
  std::vector<std::string> names;
  Walk walk;
  walk.names = &names;
  dl_iterate_phdr(Visit, &walk);
  return names;
}

size_t LoadedCode::ReleaseLoadedSince(const std::vector<std::string>& before) {
  Walk walk;
  walk.before = &before;
  dl_iterate_phdr(Visit, &walk);
  return walk.released;
}

}  // namespace fl
