#pragma once
#include "platform/core/Object.h"
