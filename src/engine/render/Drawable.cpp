/*
 * Keeps one list of all living drawables, which each joins on construction, copies included, and
 * leaves on destruction. Each remembers its index in that list, so removal needs no search.
 */
#include "engine/render/Drawable.h"

namespace fl {

namespace {
std::vector<Drawable*>& Registry() {
  static std::vector<Drawable*> all;
  return all;
}
uint64_t& NextCreationOrder() {
  static uint64_t next = 1;
  return next;
}
}  // namespace

Drawable::Drawable() {
  Register();
}

Drawable::Drawable(const Drawable& other)
    : Component(other), sortingOrder(other.sortingOrder), material_(other.material_) {
  Register();
}

void Drawable::Register() {
  creationOrder_ = NextCreationOrder()++;
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

Drawable::~Drawable() {
  auto& all = Registry();
  Drawable* last = all.back();
  // The last entry fills the gap and learns its new index; this reorders the list.
  all[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  all.pop_back();
}

const std::vector<Drawable*>& Drawable::All() {
  return Registry();
}

}  // namespace fl
