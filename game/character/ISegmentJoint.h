// The joint of a course piece as the character meets it: told when the character runs into its
// enter trigger (a node tagged "SegmentJointEnterTrigger" under the joint).
#pragma once

namespace encore {

class ISegmentJoint {
public:
    virtual ~ISegmentJoint() = default;
    /// The character entered the joint's enter trigger.
    virtual void OnEnter() = 0;
};

} // namespace encore
