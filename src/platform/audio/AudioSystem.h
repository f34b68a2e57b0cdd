#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace engine {

class AudioSource;
class OpenAlOutput;

// The audio side of the frame: at the end of each frame every enabled source's position
// advances, and an open output is brought in line with the sources' state. Without an output
// (no device, headless tests) the state is all there is.
class AudioSystem final : public EngineSystem {
public:
    static AudioSystem& Get();

    // Opens the sound device of that name (empty: the default one) through OpenAL Soft. No device
    // is no error: the game stays silent and says so in one log line. True when the output is open.
    static bool OpenOutput(const std::string& device = {});
    static void CloseOutput();
    static bool OutputOpen();
    // The output's own count of sources it is playing (0 without an output).
    static int OutputVoicesPlaying();

    // Process-start state: no output, no clips or mixers registered, listener volume 1.
    static void ResetForTests();

    void EndFrame() override;

private:
    friend class AudioSource;
    AudioSystem();
    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    std::vector<AudioSource*> sources_;
    std::unique_ptr<OpenAlOutput> output_;
};

}  // namespace engine
