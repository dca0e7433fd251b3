#pragma once
// A list of listeners a widget calls: a button's press, a scroll view's
// change. Listeners are called in the order they were added; a listener may
// add or remove listeners while it runs (the change applies next time).

#include <functional>
#include <vector>

namespace fl {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    std::vector<Listener> calling = listeners_;
    for (const Listener& l : calling) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace fl
