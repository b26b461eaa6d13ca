#pragma once
// The mission triggers of a scene as the console meets them: the driving guidance's own view.

#include "drive/course_triggers.h"
