#pragma once

namespace engine {

// What a process start begins from besides the process's own state.
enum class ProcessStart {
    // The program starting again on the same device: the device's clock stays, and so do the
    // folders, link opener, screen size and frame capture the launcher chose and any preference
    // writes not saved yet (the store retries them when it is opened again).
    SameDevice,
    // A new device as well: nothing set before stays. Every test starts this way.
    NewDevice,
};

// Returns the engine's class-wide state to what a new process starts from: every registered
// class-wide reset, time, input, the random source's default seed, quality and application
// settings, the resource cache.
void ResetEngineState(ProcessStart start);

}  // namespace engine
