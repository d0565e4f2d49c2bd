// Course templates of the level settings, from the assets "LevelSetting" and
// "LevelSettingCreative" (the creative build's variant).
#pragma once

#include "engine/data/TemplateRef.h"

#include <vector>

namespace encore {

class DataRegistry;

class LevelSetting {
public:
    /// Entry k is the complete course of tutorial level k; the count is the number of tutorial
    /// levels (none: every level is generated).
    const std::vector<TemplateRef>& TutorialLevels() const { return _tutorialLevels; }
    /// Stored with the asset; the level generator takes its pieces from its own fields.
    const TemplateRef& LevelStartArea() const { return _levelStartArea; }
    /// Stored with the asset; not read.
    const TemplateRef& LevelEndArea() const { return _levelEndArea; }
    /// Stored with the asset; not read.
    const std::vector<TemplateRef>& ShortLengthSegments() const { return _shortLengthSegments; }
    /// True: a random level's segments are drawn from a stream seeded by its level number, so a
    /// retry meets the same course again; false: every load draws a new course.
    bool SameCourseOnRetry() const { return _sameCourseOnRetry; }

    /// Registers the stored fields and the limits check with the data registry.
    static void Register(DataRegistry& registry);

private:
    std::vector<TemplateRef> _tutorialLevels;
    TemplateRef _levelStartArea;
    TemplateRef _levelEndArea;
    std::vector<TemplateRef> _shortLengthSegments;
    bool _sameCourseOnRetry = true;
};

} // namespace encore
