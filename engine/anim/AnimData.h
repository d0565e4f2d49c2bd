// Registers the animation components with the data registry: the clip player with its clips
// (named, looping or not, keyframe curves on child node paths), the Animator with the controller
// asset it names, the controller file's parts, and the "controller" assets (controllers/*.json:
// names are checked, every file is validated).
#pragma once

namespace encore {

class DataRegistry;

void RegisterAnimData(DataRegistry& registry);

} // namespace encore
