// Builds the course of the level about to be played, once per main scene: a ready-made tutorial
// course, or a random zigzag of a start area, pool segments joined by alternating right and left
// corners, and an end area. It places pieces only; what stands on them comes with the pieces.
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Random.h"
#include "game/level/LevelSegment.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;
class Node;

class LevelGenerator final : public Component {
public:
    /// A template the course spawns while it runs (fragments, pick effects, pop-ups) and how
    /// many instances the template pool holds ready once the level is built.
    struct PooledTemplate {
        TemplateRef templ;
        int count = 0;
    };

    /// Instantiates tutorial level SaveData::ClearCount from the level settings at its template
    /// pose, fills the template pool, then runs `onGenerated` (optional). A count outside the
    /// list builds nothing (logged) but still runs `onGenerated`.
    void GenerateTutorial(const std::function<void()>& onGenerated);
    /// Builds a random level of SegmentCountPerLevel() pool segments, fills the template pool,
    /// then runs `onGenerated`. With the level setting SameCourseOnRetry the segments are drawn
    /// from a stream seeded by the level number (SaveData::ClearCount + 1), so every load of one
    /// level builds the same course; otherwise from the shared random generator.
    void GenerateRandom(const std::function<void()>& onGenerated);
    /// Moves the segment's node so that its entrance point lands on `snapPos` (world space);
    /// the rotation stays.
    static void SnapSegment(LevelSegment& segment, const Vec3& snapPos);

    /// Number of pool segments in a random level.
    int SegmentCountPerLevel() const { return _segmentCountPerLevel; }
    /// Pool index of the last segment picked; -1 before the first pick.
    int PrevShortSegmentIndex() const { return _prevShortSegmentIndex; }
    /// The piece placed last (null before the first).
    LevelSegment* PrevGeneratedSegment() const { return _prevGeneratedSegment.Get(); }
    /// Every piece the last GenerateRandom placed, in course order (start area first).
    const std::vector<Ref<LevelSegment>>& GeneratedSegments() const { return _generated; }

    std::string_view TypeName() const override { return "LevelGenerator"; }
    static void Register(DataRegistry& registry);

private:
    int PickSegmentIndex();
    void WarmPools() const;
    LevelSegment* Place(const TemplateRef& piece, bool turnY90);

    int _segmentCountPerLevel = 6;
    TemplateRef _levelStartArea;
    TemplateRef _levelEndArea;
    TemplateRef _segmentJointRight;
    TemplateRef _segmentJointLeft;
    std::vector<TemplateRef> _shortLengthSegments;
    std::vector<PooledTemplate> _pooledTemplates;
    int _prevShortSegmentIndex = -1;
    std::optional<RandomStream> _courseStream; ///< the level's own draws, while one is built
    Ref<LevelSegment> _prevGeneratedSegment;
    std::vector<Ref<LevelSegment>> _generated;
    static constexpr std::size_t kRootsPerPiece = 2; // roots a placed piece may add while running
};

} // namespace encore
