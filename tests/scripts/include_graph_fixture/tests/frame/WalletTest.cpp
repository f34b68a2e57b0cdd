#include <gtest/gtest.h>

#include "FrameFixture.h"
