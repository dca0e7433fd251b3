#pragma once
// The review flow of the rating question. Phones open their store's review sheet; here the game keeps a
// small layer of its own: opening it is logged ("Review flow opened") and it reports back once, on the
// next frame, as the sheet does when the player closes it. Whoever builds a real review screen installs
// it in CharacterEventManager::openReview instead.

#include <functional>

namespace fl {

class Component;

class ReviewLayer {
 public:
  // Opens the layer; `done` is called once when it closes, on the next frame of `owner`.
  static void Open(Component& owner, std::function<void()> done);
};

}  // namespace fl
