#include "game/level/CourseSleep.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/TemplatePool.h"
#include "engine/platform/RawInput.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/core/TagName.h"
#include "game/course/CoinController.h"
#include "game/course/InteractiveCharPatrol.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>

namespace encore {

namespace {

// What a piece's meshes reach beyond the nodes they hang on, metres.
constexpr float kPieceReach = 6.0f;
// Frames between two looks at an asleep piece's held parts.
constexpr std::uint64_t kRecheckFrames = 8;
// Metres taken off a piece's distance beyond the wake reach before it is trusted: more than the
// rounding of the distances and of the summed camera travel.
constexpr double kTravelSlack = 0.5;

void Extend(const Node& node, Vec3& low, Vec3& high) {
    if (node.IsDestroyed()) return;
    const Vec3 p = node.Position();
    low = glm::min(low, p);
    high = glm::max(high, p);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Extend(*node.Child(i), low, high);
}

std::size_t NodesUnder(const Node& node) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) count += NodesUnder(*node.Child(i));
    return count;
}

} // namespace

void CourseSleep::Register(DataRegistry& registry) {
    registry.Component<CourseSleep>("CourseSleep")
        .Field("_sleepFarPieces", &CourseSleep::_sleepFarPieces)
        .Field("_wakeMargin", &CourseSleep::_wakeMargin)
        .Field("_sleepBand", &CourseSleep::_sleepBand)
        .Field("_undrawnSight", &CourseSleep::_undrawnSight);
}

std::size_t CourseSleep::AsleepPieces() const {
    return static_cast<std::size_t>(std::count_if(_pieces.begin(), _pieces.end(), [](const Piece& p) { return p.asleep; }));
}

// The patrol on a node that walks its loop, if any (one switched off, or stopped by the runner,
// only stands and plays its clip, which catches up like any other). A final type: told without a
// cast.
InteractiveCharPatrol* CourseSleep::WalkerOn(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->IsDestroyed() || typeid(*c) != typeid(InteractiveCharPatrol)) continue;
        auto* patrol = static_cast<InteractiveCharPatrol*>(c);
        if (patrol->Walks()) return patrol;
    }
    return nullptr;
}

// A walking patrol's looks: the subtree its clip player animates, when that hangs below the node the
// patrol walks and holds nothing but meshes and the clip player. Nothing of the run reads that pose
// (while the patrol is held awake, its collider and routine, and the node its legs move, stay
// awake), and the clip player, woken catching up, stands exactly where it would have stood had it
// never slept.
Node* CourseSleep::Figure(const InteractiveCharPatrol& patrol) {
    const ClipPlayer* clips = patrol.Animation();
    const Node* model = patrol.CharModel();
    if (!clips || clips->IsDestroyed() || !model) return nullptr;
    Node& figure = clips->GetNode();
    const Node* above = figure.Parent();
    while (above && above != model) above = above->Parent();
    return above && ShowsOnly(figure) ? &figure : nullptr;
}

// Told by exact type, without a cast: anything else (a collider, a sound, a subclass) keeps it awake.
bool CourseSleep::ShowsOnly(const Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component* c = node.ComponentAt(i);
        if (!c->IsDestroyed() && typeid(*c) != typeid(MeshRenderer) && typeid(*c) != typeid(ClipPlayer)) return false;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (!ShowsOnly(*node.Child(i))) return false;
    }
    return true;
}

// A part that acts on its own time keeps going while its piece sleeps (a walking patrol between
// two legs too, see CollectAround): anything with a routine under way (a routine cannot catch up: it would resume late,
// and one that draws from the shared random generator would shift every later draw of the run),
// and a pooled instance (a pick's sparkle): asleep it would never finish and go back to the pool,
// and the pool would build new ones. A pooled coin is not one: it lies where it landed until the
// runner picks it, so it sleeps with the piece it lies in.
bool CourseSleep::MovesAlone(const Movers& movers, const Node& node, const Component* besides) {
    if (movers.pool && movers.pool->Owns(node) && !node.GetComponent<CoinController>()) return true;
    const RoutineScheduler* routines = movers.routines;
    if (!routines) return false;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component* c = node.ComponentAt(i);
        if (c != besides && !c->IsDestroyed() && routines->HasRoutines(*c)) return true;
    }
    return false;
}

bool CourseSleep::MovesBesides(const Movers& movers, const Node& node, const InteractiveCharPatrol& patrol) {
    if (MovesAlone(movers, node, &patrol)) return true;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (child && !child->IsDestroyed() && MovesBesides(movers, *child, patrol)) return true;
    }
    return false;
}

// The runner and the camera rig are placed inside the piece they start on. A camera is told by
// its exact type (no type derives from it), without a cast on every component of the piece.
bool CourseSleep::CarriesVisitor(const Node& node) {
    if (node.IsDestroyed()) return false;
    if (node.CompareTag(TagName::Player)) return true;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component* c = node.ComponentAt(i);
        if (!c->IsDestroyed() && typeid(*c) == typeid(Camera)) return true;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (CarriesVisitor(*node.Child(i))) return true;
    }
    return false;
}

CourseSleep::Movers CourseSleep::FindMovers() {
    const Runtime& runtime = Runtime::Get();
    return Movers{runtime.FindService<TemplatePool>(), runtime.FindService<RoutineScheduler>()};
}

void CourseSleep::CollectSleepers(const Movers& movers, Node& node, Piece& piece) {
    if (!CollectAround(movers, node, piece)) piece.sleepers.emplace_back(&node);
}

// One walk over the subtree: the parts without a mover below them are listed as they are met,
// and taken back when the whole subtree turns out to hold none (it then sleeps as one).
bool CourseSleep::CollectAround(const Movers& movers, Node& node, Piece& piece) {
    if (node.IsDestroyed()) return false;
    // A walking patrol midway through a leg sleeps whole and, woken, replays the legs it missed
    // (where a rival stands when the runner arrives must not depend on the camera). Between two
    // legs it is held awake, to be looked at again, but its looks may sleep.
    if (InteractiveCharPatrol* walker = WalkerOn(node)) {
        if (walker->CanSleepWalking() && !MovesBesides(movers, node, *walker)) {
            piece.walkers.emplace_back(walker);
            return false;
        }
        if (Node* figure = Figure(*walker); figure && !figure->AsleepSelf()) piece.sleepers.emplace_back(figure);
        piece.held.emplace_back(&node);
        return true;
    }
    if (MovesAlone(movers, node)) {
        piece.held.emplace_back(&node);
        return true;
    }
    std::vector<Ref<Node>>& out = piece.sleepers;
    const std::size_t mark = out.size();
    bool holdsMover = false;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!child || child->IsDestroyed()) continue;
        if (CollectAround(movers, *child, piece)) {
            holdsMover = true;
        } else {
            out.emplace_back(child);
        }
    }
    if (!holdsMover) out.erase(out.begin() + static_cast<std::ptrdiff_t>(mark), out.end());
    return holdsMover;
}

// A part held awake for a routine (an onlooker's first cheer, say, or a patrol between two legs)
// joins the sleep once the routine is over (or the patrol is midway through its next leg).
void CourseSleep::RecheckHeld(Piece& piece) {
    if (piece.held.empty()) return;
    _recheck.assign(piece.held.begin(), piece.held.end()); // both lists keep their room
    piece.held.clear();
    const std::size_t first = piece.sleepers.size(), firstWalker = piece.walkers.size();
    const Movers movers = FindMovers();
    for (const Ref<Node>& part : _recheck) {
        if (Node* node = part.Get()) CollectSleepers(movers, *node, piece);
    }
    _recheck.clear();
    for (std::size_t i = first; i < piece.sleepers.size(); ++i) {
        if (Node* node = piece.sleepers[i].Get()) node->SetAsleep(true);
    }
    for (std::size_t i = firstWalker; i < piece.walkers.size(); ++i) {
        if (InteractiveCharPatrol* walker = piece.walkers[i].Get()) walker->FallAsleepWalking();
    }
}

void CourseSleep::Follow(const LevelGenerator& generator) {
    const auto& generated = generator.GeneratedSegments();
    Node* first = generated.empty() || !generated.front().Get() ? nullptr : &generated.front().Get()->GetNode();
    if (first == _firstPiece.Get() && generated.size() == _pieces.size()) return;
    for (Piece& piece : _pieces) SetAsleep(piece, false);
    _pieces.clear();
    _firstPiece = Ref<Node>(first);
    for (const Ref<LevelSegment>& segment : generated) {
        LevelSegment* s = segment.Get();
        if (!s) continue;
        Node& root = s->GetNode();
        Piece piece;
        piece.root = Ref<Node>(&root);
        Vec3 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
        Extend(root, low, high);
        piece.centre = (low + high) * 0.5f;
        piece.radius = glm::length(high - low) * 0.5f + kPieceReach;
        // No node of the piece is listed twice: its node count bounds both lists (and the list of
        // held parts looked at again), so none grows in the running frame the piece falls asleep
        // in or a held part joins the sleep.
        const std::size_t nodes = NodesUnder(root);
        piece.sleepers.reserve(nodes);
        piece.held.reserve(nodes);
        piece.walkers.reserve(nodes);
        _recheck.reserve(std::max(_recheck.capacity(), nodes));
        _pieces.push_back(std::move(piece));
    }
}

// What sleeps is worked out when the piece falls asleep: the parts of the piece's own content
// that move alone, and whatever holds a visitor, stay awake (the piece's root with them).
void CourseSleep::SetAsleep(Piece& piece, bool asleep) {
    if (piece.asleep == asleep) return;
    piece.asleep = asleep;
    if (asleep) {
        piece.sleepers.clear();
        piece.held.clear();
        piece.walkers.clear();
        if (Node* root = piece.root.Get()) {
            const Movers movers = FindMovers();
            for (std::size_t i = 0; i < root->ChildCount(); ++i) {
                Node* child = root->Child(i);
                if (child && !child->IsDestroyed() && !CarriesVisitor(*child)) CollectSleepers(movers, *child, piece);
            }
        }
    } else {
        // The frame times its walk missed are the tweens' to tell until the walk is back.
        for (const Ref<InteractiveCharPatrol>& walker : piece.walkers) {
            if (InteractiveCharPatrol* patrol = walker.Get()) patrol->NoteMissedFrames();
        }
    }
    // One batch for the piece: its tweens are set aside or put back in one go.
    Runtime& runtime = Runtime::Get();
    runtime.BeginSleepBatch();
    for (const Ref<Node>& sleeper : piece.sleepers) {
        if (Node* node = sleeper.Get()) node->SetAsleep(asleep, WakeMode::CatchUp);
    }
    runtime.EndSleepBatch();
    for (const Ref<InteractiveCharPatrol>& walker : piece.walkers) {
        InteractiveCharPatrol* patrol = walker.Get();
        if (!patrol) continue;
        if (asleep) {
            patrol->FallAsleepWalking();
        } else {
            patrol->WakeWalking();
        }
    }
}

bool CourseSleep::Drawn() {
    const Renderer* renderer = Runtime::Get().FindService<Renderer>();
    return renderer && renderer->Ready();
}

float CourseSleep::ScreenAspect() {
    const RawInput* input = Runtime::Get().FindService<RawInput>();
    if (!input) return 0.0f;
    const Vec2 screen = input->ScreenSize();
    return screen.x > 0.0f && screen.y > 0.0f ? screen.x / screen.y : 0.0f;
}

Camera* CourseSleep::ViewCamera() {
    Camera* camera = _camera.Get();
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera = Camera::Main();
        _camera = Ref<Camera>(camera);
    }
    return camera;
}

// What the camera shows this frame: its place, its visible distance and the planes (inward
// normals) a piece must not lie wholly outside of: the one behind the camera, when it looks
// along the ground at all, and the four sides of its view, when the screen is known.
struct CourseSleep::View {
    Vec3 at{0.0f};
    float visible = 0.0f;
    Vec3 planes[5] = {};
    int planeCount = 0;
    int shape = 0; ///< which planes there are: the behind plane (1), the sides (2)
};

void CourseSleep::Judge(Piece& piece, const View& view) {
    const Vec3 to = piece.centre - view.at;
    const float margin = piece.asleep ? _wakeMargin : _wakeMargin + std::max(_sleepBand, 0.0f);
    const float distance = glm::length(to);
    const float beyondWake = distance - piece.radius - (view.visible + _wakeMargin);
    if (beyondWake > 0.0f) piece.beyondUntil = _travel + static_cast<double>(beyondWake) - kTravelSlack;
    bool outside = distance - piece.radius > view.visible + margin;
    float planeSlack = 0.0f; // the most a plane has the piece outside it beyond the wake margin
    for (int i = 0; i < view.planeCount; ++i) {
        const float along = glm::dot(to, view.planes[i]) + piece.radius;
        outside = outside || along < -margin;
        planeSlack = std::max(planeSlack, -along - _wakeMargin);
    }
    piece.planeSlack = static_cast<double>(planeSlack) - kTravelSlack;
    piece.planeDistance = static_cast<double>(distance);
    piece.planeTravel = _travel;
    piece.planeTurn = _turn;
    if (outside != piece.asleep) SetAsleep(piece, outside);
}

// An asleep piece outside the wake reach, or outside a plane of the view by `planeSlack` beyond
// the wake margin, stays so until the camera has moved as far, or turned its planes (summed
// change of their normals) by as much over the piece's distance.
bool CourseSleep::SurelyAsleep(const Piece& piece) const {
    if (!piece.asleep) return false;
    if (_travel < piece.beyondUntil) return true;
    const double moved = _travel - piece.planeTravel, turned = _turn - piece.planeTurn;
    return moved + piece.planeDistance * turned < piece.planeSlack;
}

void CourseSleep::OnLateUpdate() {
    if (const LevelGenerator* generator = GetNode().GetComponent<LevelGenerator>()) Follow(*generator);
    if (_pieces.empty()) return;
    Camera* camera = _sleepFarPieces ? ViewCamera() : nullptr;
    if (!camera) {
        for (Piece& piece : _pieces) SetAsleep(piece, false);
        return;
    }
    const Node& eye = camera->GetNode();
    const Quat rotation = eye.Rotation();
    const Vec3 forward = rotation * math::kForward;
    View view;
    view.at = eye.Position();
    Vec3 ahead = forward;
    ahead.y = 0.0f;
    const float aheadLength = glm::length(ahead);
    if (aheadLength > 1e-3f) {
        view.planes[view.planeCount++] = ahead / aheadLength;
        view.shape |= 1;
    }
    // Fog does not end the view: what stands beyond its end is still drawn, in the fog colour,
    // against the sky.
    view.visible = camera->farClipPlane;
    if (_undrawnSight >= 0.0f && !Drawn()) view.visible = std::min(view.visible, _undrawnSight);
    // One asleep piece every few frames has its held parts looked at again.
    if (Runtime::Get().frameCount % kRecheckFrames == 0) {
        if (_recheckPiece >= _pieces.size()) _recheckPiece = 0;
        if (Piece& piece = _pieces[_recheckPiece++]; piece.asleep) RecheckHeld(piece);
    }
    // The four sides of the view: a piece wholly outside one of them by more than the margin is
    // not shown either.
    const float aspect = ScreenAspect();
    if (aspect > 0.0f && camera->fieldOfView > 0.0f && camera->fieldOfView < 180.0f) {
        const float tanUp = std::tan(glm::radians(camera->fieldOfView * 0.5f));
        const float tanSide = tanUp * aspect;
        const Vec3 right = rotation * math::kRight, up = rotation * math::kUp;
        view.planes[view.planeCount++] = glm::normalize(forward * tanSide - right);
        view.planes[view.planeCount++] = glm::normalize(forward * tanSide + right);
        view.planes[view.planeCount++] = glm::normalize(forward * tanUp - up);
        view.planes[view.planeCount++] = glm::normalize(forward * tanUp + up);
        view.shape |= 2;
    }
    // Most of a long course lies far beyond the reach or wholly outside a plane of the view: such
    // a piece is looked at again only once the camera has moved or turned enough to bring it
    // within, so a frame costs what lies near the view.
    _travel += static_cast<double>(glm::length(view.at - _lastEye));
    _lastEye = view.at;
    float turn = 0.0f;
    for (int i = 0; i < view.planeCount; ++i) turn = std::max(turn, glm::length(view.planes[i] - _lastPlanes[i]));
    _turn += static_cast<double>(turn);
    std::copy(std::begin(view.planes), std::end(view.planes), std::begin(_lastPlanes));
    const float reach = view.visible + _wakeMargin;
    if (reach != _lastReach || _wakeMargin != _lastMargin || view.shape != _lastShape) {
        for (Piece& piece : _pieces) {
            piece.beyondUntil = -1.0;
            piece.planeSlack = -1.0;
        }
        _lastReach = reach;
        _lastMargin = _wakeMargin;
        _lastShape = view.shape;
    }
    for (Piece& piece : _pieces) {
        if (!SurelyAsleep(piece)) Judge(piece, view);
    }
}

} // namespace encore
