/*
 * Turns a font name and style into an open face and remembers each answer, failures included. Find
 * checks the name, asks OpenFirst for the wanted style, then for the plain style, and finally
 * starts over with the default font. OpenFirst goes through CandidatePaths until a file opens. The
 * cache owns the faces, so a returned pointer holds only until Reset.
 */
#include "platform/text/FontLibrary.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/text/FontFace.h"

namespace engine {
namespace {

struct Library {
    // A missing file is remembered as null, so a frame never probes the disk again.
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    // Keys of errors already logged. The prefixes "name:", "font:" and "missing:" let one font
    // have a separate report of each kind.
    std::set<std::string> reported;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

// The suffixes match DejaVu's file names: DejaVuSans in BoldAndItalic becomes
// DejaVuSans-BoldOblique.ttf.
const char* StyleSuffix(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return "-Bold";
        case FontStyle::Italic:
            return "-Oblique";
        case FontStyle::BoldAndItalic:
            return "-BoldOblique";
        case FontStyle::Normal:
            break;
    }
    return "";
}

// A font name is a file stem, never a path.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // Dots and slashes are not accepted, so a name cannot lead out of the folder it is
        // appended to.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

void ReportOnce(const std::string& key, const std::string& line) {
    if (TheLibrary().reported.insert(key).second) Log::Error(line);
}

FontFace* OpenFirst(const std::string& name, FontStyle style, std::string& tried) {
    Library& lib = TheLibrary();
    auto key = std::make_pair(name, static_cast<int>(style));
    // A hit may be a remembered null. It adds nothing to `tried`, which lists only paths probed
    // during the current Find.
    if (auto it = lib.faces.find(key); it != lib.faces.end()) return it->second.get();
    std::unique_ptr<FontFace> face;
    for (const std::string& path : FontLibrary::CandidatePaths(name, style)) {
        std::error_code ec;
        if (!tried.empty()) tried += ", ";
        tried += path;
        // With an error_code, a path that cannot be queried counts as missing instead of throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        face = FontFace::Open(path, error);
        if (face) break;
        // A file that exists but does not open is reported, and the search goes on to the next
        // folder.
        ReportOnce(path, "Font " + error);
    }
    // Taken before the move below, which leaves `face` empty.
    FontFace* result = face.get();
    lib.faces.emplace(std::move(key), std::move(face));
    return result;
}

}  // namespace

std::vector<std::string> FontLibrary::CandidatePaths(std::string_view name, FontStyle style) {
    const std::string file = std::string(name) + StyleSuffix(style) + ".ttf";
    std::vector<std::string> paths;
    // First in the list, so a font in the game's folder wins over a system font of the same name.
    paths.push_back((Application::dataPath() / "Fonts" / file).string());
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                            "/usr/share/fonts/dejavu", "/usr/share/fonts/truetype", "/usr/local/share/fonts"})
        paths.push_back(std::string(dir) + "/" + file);
    return paths;
}

FontFace* FontLibrary::Find(std::string_view name, FontStyle style) {
    std::string wanted(name);
    if (!IsPlainName(wanted)) {
        ReportOnce("name:" + wanted,
                   "Font name " + QuoteForLog(wanted) + " is not a font file name; using " + kDefaultFont);
        wanted = kDefaultFont;
    }
    std::string tried;
    if (FontFace* face = OpenFirst(wanted, style, tried)) return face;
    if (style != FontStyle::Normal)
        if (FontFace* face = OpenFirst(wanted, FontStyle::Normal, tried)) return face;
    if (wanted != kDefaultFont) {
        ReportOnce("font:" + wanted, "Font " + wanted + " not found; using " + kDefaultFont);
        // Recurses once at most: the inner call already wants kDefaultFont and cannot enter this
        // branch.
        if (FontFace* face = Find(kDefaultFont, style)) return face;
    }
    ReportOnce("missing:" + wanted,
               "Font " + wanted + " not found (install fonts-dejavu-core); looked for " + tried);
    return nullptr;
}

void FontLibrary::Reset() {
    TheLibrary().faces.clear();
    TheLibrary().reported.clear();
}

}  // namespace engine
