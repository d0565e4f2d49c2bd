#include "engine/anim/AnimData.h"

#include "engine/anim/ClipPlayer.h"

namespace encore {

void RegisterAnimData(DataRegistry& registry) { ClipPlayer::Register(registry); }

} // namespace encore
