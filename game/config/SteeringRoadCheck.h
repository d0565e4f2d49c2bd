// Holds the character records' steering limits to the road the course is built of: a runner
// who may steer further from the centre line than the road reaches falls off a straight road.
#pragma once

namespace encore {

class AssetFolders;
class DataErrors;
class DataRegistry;

struct SteeringRoadCheck {
    /// Registers the check with the validator's asset checks.
    static void Register(DataRegistry& registry);
    /// Faults of each character record whose ground or lose-field limit is wider than the
    /// narrowest road of the course templates its level record names (nested ones included), or
    /// whose run-out limit is wider than the road of the end area. Records that do not read are
    /// left to their own check.
    static void Run(const DataRegistry& registry, const AssetFolders& folders, DataErrors& errors);
};

} // namespace encore
