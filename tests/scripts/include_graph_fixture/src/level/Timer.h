#pragma once
#include "frame/Wallet.h"
#include "platform/core/Object.h"
