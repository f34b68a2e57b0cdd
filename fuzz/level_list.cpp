// The XML level list (--level-list FILE reads back what it wrote; the game reads it whole).
#include "FuzzSupport.h"
#include "level/LevelContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ScratchFolder();
    zunk::LevelContainer list;
    try {
        list = zunk::LevelContainer::LoadFromText(fuzzsupport::AsText(data, size));
    } catch (const zunk::LevelListError&) {
        return 0;
    }
    // What was read writes out and reads back to the same list.
    const zunk::LevelContainer again = zunk::LevelContainer::LoadFromText(list.ToText());
    fuzzsupport::Require(again == list, "a level list does not read back as written");
    return 0;
}
