#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/Problems.h"

namespace zunk::content {

// The record named for problems about a file as a whole.
inline constexpr const char* kDocumentRecord = "document";

// Reads and parses a content file: a regular file within the size cap, JSON nested no deeper
// than the engine's limit. nullopt, with the reason reported against `label`, otherwise.
std::optional<nlohmann::json> ReadContentDocument(const std::filesystem::path& path, const std::string& label,
                                                  Problems& problems);

// The list under `listKey` of a content document `{ "<listKey>": [ ... ] }`; null (reported)
// when the document has another shape. Other top-level keys are reported as unknown.
const nlohmann::json* ContentList(const nlohmann::json& document, const std::string& label,
                                  const char* listKey, Problems& problems);

}  // namespace zunk::content
