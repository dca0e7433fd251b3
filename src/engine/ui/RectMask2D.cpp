#include "engine/ui/RectMask2D.h"
