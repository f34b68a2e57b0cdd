#pragma once
#include "frame/Wallet.h"
