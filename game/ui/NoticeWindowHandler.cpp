/*
 * Creates notice pop-ups from templates and hands their nodes back to the caller. Both show
 * methods go through Place, which picks the parent and instantiates, and then fill in the text on
 * the component they expect.
 */
#include "game/ui/NoticeWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/config/GameSetting.h"
#include "game/core/InGameEvents.h"
#include "game/ui/PraiseText.h"
#include "game/ui/SystemMessageText.h"

namespace encore {

void NoticeWindowHandler::Register(DataRegistry& registry) {
    registry.Component<NoticeWindowHandler>("NoticeWindowHandler")
        .Field("_systemTextTemplate", &NoticeWindowHandler::_systemTextTemplate)
        .Field("_praiseTextTemplate", &NoticeWindowHandler::_praiseTextTemplate)
        .Field("_praiseTerms", &NoticeWindowHandler::_praiseTerms);
}

void NoticeWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    // The first child is taken as the safe area; a window without children leaves the reference
    // empty, and Place then falls back to the window's own node.
    if (GetNode().ChildCount() > 0) _safeArea = GetNode().Child(0);
}

void NoticeWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

Node* NoticeWindowHandler::Place(const TemplateRef& templ) {
    Node* parent = GameSetting::General().IsCreative() ? &GetNode() : _safeArea.Get();
    if (!parent) parent = &GetNode();
    // Instantiating under the parent keeps the template's own local placement.
    return Runtime::Get().GetService<DataService>().Templates().Instantiate(templ, parent);
}

Node* NoticeWindowHandler::ShowSystemMessage(const std::string& message) {
    Node* popup = Place(_systemTextTemplate);
    if (!popup) return nullptr;
    // A pop-up without this component is still returned, so a non-null result means it was
    // created, not that the message was set.
    if (SystemMessageText* text = popup->GetComponent<SystemMessageText>()) text->SetText(message);
    return popup;
}

Node* NoticeWindowHandler::ShowPraiseMessage(const std::string& message) {
    Node* popup = Place(_praiseTextTemplate);
    if (!popup) return nullptr;
    if (PraiseText* text = popup->GetComponent<PraiseText>()) text->SetText(message);
    return popup;
}

} // namespace encore
