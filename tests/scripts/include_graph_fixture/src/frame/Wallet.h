#pragma once
#include <vector>

#include "platform/ui/Button.h"
