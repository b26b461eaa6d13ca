#pragma once
// Everything the scripts use for geometry and colour: vectors, rotations, colours, layer masks and
// the float helpers.

#include "platform/math/color.h"
#include "platform/math/layer_mask.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
