#include "game/level/LevelGenerator.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/data/TemplatePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/Logger.h"
#include "game/core/TransformExtensions.h"
#include "game/level/LevelSegment.h"
#include "game/level/SegmentJointType.h"

#include <string>

namespace encore {

namespace {

int ClearCount() {
    if (SaveDataManager* manager = SaveDataManager::Instance()) return manager->Data().ClearCount;
    return 0;
}

TemplateLibrary& Templates() { return Runtime::Get().GetService<DataService>().Templates(); }

// The seed of a level's own course stream: the level number, spread over the 64 bits so that
// neighbouring levels start far apart.
std::uint64_t CourseSeed(int levelNumber) {
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::int64_t>(levelNumber)) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

void LevelGenerator::Register(DataRegistry& registry) {
    registry.Enum<SegmentJointType>("SegmentJointType", {{"LeftCorner", SegmentJointType::LeftCorner},
                                                         {"RightCorner", SegmentJointType::RightCorner}});
    registry.Struct<LevelGenerator::PooledTemplate>("PooledTemplate")
        .Field("_template", &LevelGenerator::PooledTemplate::templ)
        .Field("_count", &LevelGenerator::PooledTemplate::count);
    registry.Component<LevelGenerator>("LevelGenerator")
        .Field("_segmentCountPerLevel", &LevelGenerator::_segmentCountPerLevel)
        .Field("_levelStartArea", &LevelGenerator::_levelStartArea)
        .Field("_levelEndArea", &LevelGenerator::_levelEndArea)
        .Field("_segmentJointRight", &LevelGenerator::_segmentJointRight)
        .Field("_segmentJointLeft", &LevelGenerator::_segmentJointLeft)
        .Field("_shortLengthSegments", &LevelGenerator::_shortLengthSegments)
        .Field("_pooledTemplates", &LevelGenerator::_pooledTemplates);
}

void LevelGenerator::GenerateTutorial(const std::function<void()>& onGenerated) {
    const auto& tutorials = GameSetting::Level().TutorialLevels();
    const int index = ClearCount();
    if (index >= 0 && static_cast<std::size_t>(index) < tutorials.size()) {
        Templates().Instantiate(tutorials[static_cast<std::size_t>(index)]);
    } else {
        Logger::Error("LevelGenerator: no tutorial level " + std::to_string(index) + " in the level settings");
    }
    WarmPools();
    if (onGenerated) onGenerated();
}

void LevelGenerator::GenerateRandom(const std::function<void()>& onGenerated) {
    _generated.clear();
    _prevGeneratedSegment = {};
    _courseStream.reset();
    if (GameSetting::Level().SameCourseOnRetry()) _courseStream.emplace(CourseSeed(ClearCount() + 1));
    const int n = _segmentCountPerLevel;
    Place(_levelStartArea, false);
    SegmentJointType corner = SegmentJointType::RightCorner;
    for (int i = 0; i < n; ++i) {
        const int index = PickSegmentIndex();
        if (index >= 0) Place(_shortLengthSegments[static_cast<std::size_t>(index)], i % 2 == 1);
        if (i < n - 1) {
            if (corner == SegmentJointType::RightCorner) {
                Place(_segmentJointRight, false);
                corner = SegmentJointType::LeftCorner;
            } else {
                Place(_segmentJointLeft, true);
                corner = SegmentJointType::RightCorner;
            }
        }
    }
    // The end area faces the last segment's heading; with no segment it keeps the start's.
    Place(_levelEndArea, n > 0 && n % 2 == 0);
    WarmPools();
    if (onGenerated) onGenerated();
}

// The scene is built anew for every run, and the pooled instances with it: the pool is filled
// here, while the level is built, so that no running frame builds one.
void LevelGenerator::WarmPools() const {
    TemplatePool& pool = Runtime::Get().GetService<TemplatePool>();
    for (const PooledTemplate& pooled : _pooledTemplates) {
        if (pooled.count > 0) pool.Warm(pooled.templ, static_cast<std::size_t>(pooled.count));
    }
    // A door's effect becomes a root when it plays: room for a root or two per piece.
    Scene& scene = Runtime::Get().ActiveScene();
    scene.ReserveRoots(scene.RootCount() + kRootsPerPiece * (_generated.size() + 2));
}

// Uniform over the pool, redrawn while it repeats the previous pick. A pool of one template
// cannot satisfy the rule: that template is used again rather than drawing forever. An empty
// pool gives -1 (no segment; the corners still join up).
int LevelGenerator::PickSegmentIndex() {
    const int size = static_cast<int>(_shortLengthSegments.size());
    if (size == 0) return -1;
    const auto draw = [&] { return _courseStream ? _courseStream->Range(0, size) : Random::Range(0, size); };
    int index = draw();
    if (size > 1) {
        while (index == _prevShortSegmentIndex) index = draw();
    }
    _prevShortSegmentIndex = index;
    return index;
}

// Instantiates a piece at its template pose (optionally with its world yaw set to 90 degrees),
// snaps it to the previous piece's exit and makes it the previous piece.
LevelSegment* LevelGenerator::Place(const TemplateRef& piece, bool turnY90) {
    Node* node = Templates().Instantiate(piece);
    if (!node) return nullptr;
    if (turnY90) TransformExtensions::SetRotation(*node, ParamType::Y, 90.0f);
    LevelSegment* segment = node->GetComponent<LevelSegment>();
    if (!segment) {
        Logger::Error("LevelGenerator: template '" + piece.name + "' has no LevelSegment on its root");
        return nullptr;
    }
    if (LevelSegment* prev = _prevGeneratedSegment.Get()) {
        if (Node* exit = prev->ExitPoint()) SnapSegment(*segment, exit->Position());
    }
    _prevGeneratedSegment = Ref<LevelSegment>(segment);
    _generated.emplace_back(segment);
    return segment;
}

void LevelGenerator::SnapSegment(LevelSegment& segment, const Vec3& snapPos) {
    Node* entrance = segment.EntrancePoint();
    if (!entrance) return;
    Node& node = segment.GetNode();
    node.SetPosition(node.Position() + (snapPos - entrance->Position()));
}

} // namespace encore
