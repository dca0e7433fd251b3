#include "hazards/Bird.h"

// The bird has no behaviour of its own yet: a tree spawns it from its pool and sets its direction.
