/*
 * Turns the node by eulerAngles times speed times elapsed seconds, using the frame time in
 * OnUpdate and the whole slept time as one step in OnCatchUp.
 */
#include "game/course/Rotate.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace encore {

void Rotate::Register(DataRegistry& registry) {
    registry.Component<Rotate>("Rotate").Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles);
}

void Rotate::OnUpdate() { GetNode().Rotate(eulerAngles * speed * Time::DeltaTime()); }

void Rotate::OnCatchUp(double seconds) { GetNode().Rotate(eulerAngles * speed * static_cast<float>(seconds)); }

} // namespace encore
