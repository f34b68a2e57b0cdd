// The scenario script parser (--script FILE).
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "game/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ScratchFolder();
    const std::string text(fuzzsupport::AsText(data, size));
    // The explicit view selects the text overload; the stream overload below gets the same bytes.
    const zunk::ScenarioScript fromText = zunk::ScenarioScript::Parse(std::string_view(text));
    std::istringstream stream(text);
    const zunk::ScenarioScript fromStream = zunk::ScenarioScript::Parse(stream);
    // For the commands only their number is compared, not their contents.
    fuzzsupport::Require(fromText.error == fromStream.error && fromText.errorLine == fromStream.errorLine &&
                             fromText.commands.size() == fromStream.commands.size(),
                         "a script parses differently from a file and from a text");
    fuzzsupport::Require(fromText.ok() == (fromText.errorLine == 0), "an error without its line");
    return 0;
}
