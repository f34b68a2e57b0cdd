#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioClip;
class AudioSource;

// The sound device through OpenAL Soft: one AL source per playing AudioSource, one AL buffer per
// clip. OpenAL, not SDL2_mixer, because the engine loop's pitch follows the car's speed and
// SDL2_mixer has no per-channel pitch. Main thread only.
class OpenAlOutput {
public:
    // The named device (empty: the default one); null, with `problem` set, when no device or
    // context could be opened.
    static std::unique_ptr<OpenAlOutput> Open(const std::string& device, std::string& problem);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    // Brings the device's voice for `source` in line with its state and audible volume.
    void Sync(const AudioSource& source, float gain);
    void Forget(const AudioSource& source);
    int VoicesPlaying() const;

private:
    struct Voice {
        unsigned int source = 0;
        std::uint64_t clip = 0;
        int timesPlayed = -1;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned int buffer = 0;
    };
    OpenAlOutput(void* device, void* context) : device_(device), context_(context) {}
    unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);

    void* device_;
    void* context_;
    std::map<const AudioSource*, Voice> voices_;
    std::map<std::uint64_t, Buffer> buffers_;
};

}  // namespace engine
