// The item pairs a door pair can show; the two words of each name are its good and bad items.
#pragma once

#include <cstdint>

namespace encore {

enum class BinaryChoiceItemPair : std::int32_t {
    Advertise_JobChange = 0,
    Streaming_Game = 1,
    LiveShow_Sleep = 2,
    TVShow_Vacation = 3,
};

/// Number of values of BinaryChoiceItemPair.
inline constexpr int kBinaryChoiceItemPairCount = 4;

} // namespace encore
