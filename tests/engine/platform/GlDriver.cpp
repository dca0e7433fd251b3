// The GL tests of this folder share the render tests' driver handling.
#include "engine/render/GlFixture.cpp"
