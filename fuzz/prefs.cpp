// The preference store opened on a file of any content, as the game opens its prefs.sqlite: a
// damaged file is moved aside and the store starts empty, and it saves and reads back afterwards.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using engine::PlayerPrefs;
    const fs::path file = fuzzsupport::FreshFolder("prefs") / "prefs.sqlite";
    fuzzsupport::WriteBytes(file, fuzzsupport::AsText(data, size));

    PlayerPrefs::ResetForTests();
    PlayerPrefs::Open(file);
    fuzzsupport::Require(PlayerPrefs::IsOpen() && PlayerPrefs::OpenProblem().empty(),
                         "the store did not open on a damaged file");
    // Whatever the file held under this key, a write replaces it and survives a reopen, unless the
    // file could only be read (the player was told; nothing is saved that run).
    const bool readOnly = PlayerPrefs::IsReadOnly();
    (void)PlayerPrefs::GetString("TotalCoins");
    PlayerPrefs::SetInt("TotalCoins", 1234);
    PlayerPrefs::CommitFrame();
    PlayerPrefs::Close();
    fuzzsupport::Require(!PlayerPrefs::WritesLost(), "a write was lost on close");
    if (readOnly) {
        PlayerPrefs::ResetForTests();
        return 0;
    }
    PlayerPrefs::ResetForTests();
    PlayerPrefs::Open(file);
    fuzzsupport::Require(PlayerPrefs::GetInt("TotalCoins") == 1234, "a committed write did not read back");
    PlayerPrefs::ResetForTests();
    return 0;
}
