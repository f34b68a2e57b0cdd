#pragma once
#include <string>
#include <string_view>

namespace zunk {

class ProductInfo;

// The payments daily rewards and card gifts share. Each pays in one step (the preference store
// commits a frame's writes together) and returns the congratulation text the player sees.
namespace payout {

// "Congratulations You Have Recieved " + what.
std::string Congratulations(const std::string& what);

// Credits the wallet balance `walletKey` ("TotalCoins" or "TotalDiamonds"); `unit` is "Coins" or
// "Diamonds" in the text.
std::string Currency(const char* walletKey, int amount, const char* unit, std::string_view source);
// Raises the item's owned count by one purchase's worth. A count that would pass the 32-bit
// maximum stops there with an error instead of wrapping.
std::string Item(ProductInfo& item, std::string_view source);

}  // namespace payout
}  // namespace zunk
