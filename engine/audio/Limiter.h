// The last stage of the mix: a peak limiter that keeps every output sample inside a ceiling
// below full scale however many voices sound together. Gain falls at once when a frame would
// pass the ceiling and recovers smoothly afterwards.
#pragma once

namespace encore {

class Limiter {
public:
    /// `ceiling` is the largest output magnitude; `releaseSeconds` how fast the gain recovers.
    explicit Limiter(float ceiling = 0.97f, float releaseSeconds = 0.25f);

    /// Limits `frames` interleaved stereo frames in place.
    void Process(float* interleaved, int frames);

private:
    float _ceiling;
    float _release; ///< share of the way back to the wanted gain per frame
    float _gain = 1.0f;
};

} // namespace encore
