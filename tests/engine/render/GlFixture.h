#pragma once
// The renderer tests' small window: 90 x 160, a phone's shape.

#include "GlWindowFixture.h"

namespace fl::test {

using GlFixture = GlWindowFixture<90, 160>;

}  // namespace fl::test
