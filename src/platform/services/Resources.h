#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct Resource {
    std::string name;  // as asked for, e.g. "folder/Name"
    std::string kind;  // the file extension without the dot, lower case: "json", "xml", "txt"
    std::string text;
};

// Built-in resources are settings and texts; anything bigger is refused.
inline constexpr std::size_t kMaxResourceBytes = 4u << 20;

// Built-in resources from Application::dataPath() / "Resources". Main thread only.
class Resources {
public:
    // Finds "<name>.<ext>" for any extension ('/' separates subfolders; blanks are fine).
    // When several files share the stem, the alphabetically first is used. The result is
    // cached and stays valid until ClearCache. nullptr when there is no such resource.
    // Empty or absolute names, "." or ".." segments and backslashes are refused with an
    // error: a name never reaches outside the resources folder.
    static const Resource* Load(std::string_view name);

    static void ClearCache();
    static void ResetForTests() { ClearCache(); }
};

}  // namespace engine
