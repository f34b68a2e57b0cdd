#include "platform/services/JsonText.h"

namespace engine {

JsonText ParseJson(std::string_view text, bool allowComments, int maxDepth) {
    using nlohmann::json;
    JsonText out;
    bool tooDeep = false;
    // The parser itself keeps its state on the heap; the callback keeps it from building (and
    // later copying) anything below the limit.
    json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    try {
        out.value = json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/true, allowComments);
    } catch (const json::parse_error& e) {
        out.value = json::value_t::discarded;
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "at".
        if (auto at = what.find("at line"); at != std::string::npos) what = what.substr(at);
        out.error = "not valid JSON (" + what + ")";
        return out;
    } catch (const json::out_of_range& e) {
        // A number beyond a double (1e309) is refused by the parser as out of range, not as a
        // parse error: "[json.exception.out_of_range.406] number overflow parsing '1e309'".
        out.value = json::value_t::discarded;
        std::string what = e.what();
        if (auto end = what.find("] "); end != std::string::npos) what = what.substr(end + 2);
        out.error = "not valid JSON (" + what + ")";
        return out;
    }
    if (tooDeep) {
        out.value = json::value_t::discarded;
        out.error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    }
    return out;
}

}  // namespace engine
