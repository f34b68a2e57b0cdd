// The JSON settings resources of Resources/ (GameplaySettings with its products, ZUNK Ids,
// PublisherLinks, UIThemes, TutorialTexts, and any other), each through the reader the game loads
// it with. The first byte chooses the resource, the rest is its text.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "game/content/SettingsCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kNames[] = {"GameplaySettings", "ZUNK Ids",      "PublisherLinks",
                                         "UIThemes",         "TutorialTexts", "Other"};
    if (size == 0) return 0;
    const std::filesystem::path folder = fuzzsupport::FreshFolder("Resources");
    const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    fuzzsupport::WriteBytes(folder / (std::string(name) + ".json"), fuzzsupport::AsText(data + 1, size - 1));
    zunk::content::Problems problems;
    zunk::content::CheckSettingsResources(folder, problems);
    for (const auto& p : problems.list()) (void)p.Line();
    return 0;
}
