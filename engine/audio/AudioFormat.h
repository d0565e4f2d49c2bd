// The one sample format the audio layer mixes in: 48 kHz, two interleaved channels (left,
// right) of 32-bit floats in [-1, 1]. Sound buffers are mono at the same rate; a device that
// wants another format converts after the mix.
#pragma once

namespace encore {

/// Frames per second of every buffer and of the mix.
inline constexpr int kAudioSampleRate = 48000;
/// Interleaved channels of a mixed frame.
inline constexpr int kAudioChannels = 2;

} // namespace encore
