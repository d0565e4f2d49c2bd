// Puts the course pieces the camera cannot show to sleep and wakes them before it can: a piece
// wakes once it comes within a margin of the camera's visible distance, of the plane behind the
// camera and of each side of its view, and sleeps again only once it lies wholly outside one of
// them by a wider margin, so a piece at the edge does not flip from frame to frame. It wakes
// catching up, so it is then exactly as if it had never slept. When nothing draws the scene (a
// headless run), what the camera could show matters to nobody: it counts as seeing a short
// distance, and only what the runner nears is awake.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;
class InteractiveCharPatrol;
class LevelGenerator;
class Node;
class RoutineScheduler;
class TemplatePool;

class CourseSleep final : public Component {
public:
    /// Pieces of the course (start area, segments, corners, end area) asleep right now.
    std::size_t AsleepPieces() const;
    /// Pieces the controller watches (the last course the generator built).
    std::size_t Pieces() const { return _pieces.size(); }

    std::string_view TypeName() const override { return "CourseSleep"; }
    static void Register(DataRegistry& registry);

protected:
    void OnLateUpdate() override;

private:
    struct Piece {
        Ref<Node> root;
        Vec3 centre{0.0f};
        float radius = 0.0f;
        std::vector<Ref<Node>> sleepers; ///< the subtrees put to sleep with the piece
        std::vector<Ref<Node>> held;     ///< parts kept awake while it sleeps, looked at again
        std::vector<Ref<InteractiveCharPatrol>> walkers; ///< walking patrols asleep with it
        bool asleep = false;
        /// Camera travel (see _travel) up to which the piece surely stays beyond the wake reach.
        double beyondUntil = -1.0;
        /// When last judged: metres it lay outside a plane of the view beyond the wake margin
        /// (less a rounding allowance), its distance, and the camera's travel and turn then.
        double planeSlack = -1.0;
        double planeDistance = 0.0;
        double planeTravel = 0.0;
        double planeTurn = 0.0;
    };

    /// Takes the generator's course when it built a new one.
    void Follow(const LevelGenerator& generator);
    /// The services that tell a part moving alone, looked up once per piece.
    struct Movers {
        const TemplatePool* pool = nullptr;
        const RoutineScheduler* routines = nullptr;
    };
    static Movers FindMovers();
    /// Lists in the piece the parts of the subtree that may sleep, those held awake and the
    /// walking patrols that sleep with them.
    static void CollectSleepers(const Movers& movers, Node& node, Piece& piece);
    /// Lists the parts of the subtree that may sleep and those held awake; true when it holds a
    /// part that moves alone (otherwise nothing is listed: the subtree sleeps whole).
    static bool CollectAround(const Movers& movers, Node& node, Piece& piece);
    /// Puts to sleep the held parts of an asleep piece whose routines have ended since.
    void RecheckHeld(Piece& piece);
    /// Whether the node acts on its own time (see the definition); the routines of `besides`
    /// aside.
    static bool MovesAlone(const Movers& movers, const Node& node, const Component* besides = nullptr);
    /// Whether a part of the patrol's subtree acts on its own time, the patrol's walk aside.
    static bool MovesBesides(const Movers& movers, const Node& node, const InteractiveCharPatrol& patrol);
    static InteractiveCharPatrol* WalkerOn(const Node& node);
    /// The part of a walking patrol that only shows and may sleep while it walks; null when none.
    static Node* Figure(const InteractiveCharPatrol& patrol);
    static bool ShowsOnly(const Node& node);
    static bool CarriesVisitor(const Node& node);
    void SetAsleep(Piece& piece, bool asleep);
    /// Puts the piece to sleep or wakes it for the camera at `at` (see the header comment).
    struct View;
    void Judge(Piece& piece, const View& view);
    /// True when the asleep piece cannot have come within the wake reach since it was judged.
    bool SurelyAsleep(const Piece& piece) const;
    Camera* ViewCamera();
    /// Width over height of the screen the camera shows; 0 when unknown.
    static float ScreenAspect();
    /// True when a renderer draws the scene.
    static bool Drawn();

    /// Developer switch: false keeps the whole course awake.
    bool _sleepFarPieces = true;
    /// Metres added to the visible distance, and allowed behind the camera, before a piece sleeps.
    float _wakeMargin = 40.0f;
    /// Metres further out than the wake margin an awake piece must lie before it sleeps again.
    float _sleepBand = 4.0f;
    /// Metres the camera counts as seeing while no renderer draws; below 0: its far plane.
    float _undrawnSight = -1.0f;

    std::vector<Piece> _pieces;
    std::vector<Ref<Node>> _recheck; ///< scratch list of held parts
    std::size_t _recheckPiece = 0;   ///< the asleep piece whose held parts are looked at next
    Ref<Node> _firstPiece; ///< tells a new course from the one followed
    Ref<Camera> _camera;
    /// Metres the camera has moved, summed over the frames: a piece that lay a distance beyond
    /// the wake reach cannot come within it before the camera has moved as far.
    double _travel = 0.0;
    Vec3 _lastEye{0.0f};
    /// How far the view's planes have turned: the largest change of a plane's normal, summed over
    /// the frames. A point d metres away moves by at most d times that across a plane.
    double _turn = 0.0;
    Vec3 _lastPlanes[5] = {};
    float _lastReach = -1.0f; ///< the wake reach the pieces' bounds were taken for
    float _lastMargin = -1.0f;
    int _lastShape = -1; ///< which planes the view had (View::shape)
};

} // namespace encore
