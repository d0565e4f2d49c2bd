// Registers the animation components with the data registry: the clip player with its clips
// (named, looping or not, keyframe curves on child node paths) and the types they are made of.
#pragma once

namespace encore {

class DataRegistry;

void RegisterAnimData(DataRegistry& registry);

} // namespace encore
