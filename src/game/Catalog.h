#pragma once
#include <iosfwd>

namespace zunk {

// What `zunkdrive --list` prints: what a scenario script can name. Neither reads the data folder
// nor the assets.

// The game's scene names, one a line, for `load`.
void PrintSceneCatalog(std::ostream& out);
// Every registered type, then its own fields (for `expect field`) and methods (for `call`), one
// a line; "(class-wide)" marks static ones, ARG a method that takes an argument.
void PrintTypeCatalog(std::ostream& out);

}  // namespace zunk
