// A replacement for the main scene's level generator, for programs that need the flow without a
// real course (tests and benchmarks of the launch, the reload and the windows). A service of the
// runtime: a replacement installed in one runtime never reaches another.
#pragma once

#include "engine/scene/Runtime.h"

#include <functional>
#include <utility>

namespace encore {

class CourseBuilderOverride final : public Service {
public:
    /// Builds a course (tutorial or random) and calls `onGenerated` once it exists.
    using CourseBuilder = std::function<void(bool tutorial, std::function<void()> onGenerated)>;

    explicit CourseBuilderOverride(Runtime&) {}

    /// The builder the game manager uses instead of the scene's level generator (empty: none).
    void Use(CourseBuilder builder) { _builder = std::move(builder); }
    const CourseBuilder& Builder() const { return _builder; }

private:
    CourseBuilder _builder;
};

} // namespace encore
