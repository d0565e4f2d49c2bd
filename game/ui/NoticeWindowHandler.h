// The window that places short notices over the game: system messages and praise pop-ups,
// each made from its template and laid out inside the safe area (the window itself in creative
// builds). The pop-ups animate and switch themselves off.
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;
class Node;

class NoticeWindowHandler final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Shows a system message pop-up with `message`; returns its node (nullptr when it failed).
    Node* ShowSystemMessage(const std::string& message);
    /// Shows a praise pop-up with `message`; returns its node (nullptr when it failed).
    Node* ShowPraiseMessage(const std::string& message);

    /// The praise terms a caller may choose from ("InGame/Praise/Nice", ...).
    const std::vector<std::string>& PraiseTerms() const { return _praiseTerms; }

    void OnTriggerEvent(GameEventType) override {}

    std::string_view TypeName() const override { return "NoticeWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Node* Place(const TemplateRef& templ);

    TemplateRef _systemTextTemplate;
    TemplateRef _praiseTextTemplate;
    std::vector<std::string> _praiseTerms{"InGame/Praise/Nice", "InGame/Praise/Wow", "InGame/Praise/Awesome"};
    Ref<Node> _safeArea;
};

} // namespace encore
