#pragma once
// The three kinds of snow under the skis. The skier never stores one: it is read from the two
// contact flags the snow patches set (ice wins over deep snow, and plain snow is what is left).

namespace fl {

enum class SnowType {
  soft = 0,
  icy = 1,
  deep = 2,
};

}  // namespace fl
