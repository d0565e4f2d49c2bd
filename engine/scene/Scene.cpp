/*
 * Owns the root nodes of a scene and keeps destroying a node apart from freeing it.
 * RemoveDestroyed moves destroyed nodes into the caller's graveyard lists, entering only roots
 * flagged as holding one. AdoptRoot and DetachRoot hand over ownership of a root, while Clear
 * destroys and frees at once.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace encore {

Scene::~Scene() { Clear(); }

Node& Scene::CreateNode(std::string name) {
    auto node = std::unique_ptr<Node>(new Node(this, std::move(name)));
    Node& ref = *node;
    _roots.push_back(std::move(node));
    return ref;
}

Node* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots) {
        // Roots may share a name: for "A/B", if the first live A has no B, the next A is tried.
        if (root->IsDestroyed() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Node* n = root->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

void Scene::Clear() {
    // Indexed, with the size read again each pass, because destroy callbacks may add roots and
    // invalidate iterators.
    for (std::size_t i = 0; i < _roots.size(); ++i) Destroy(_roots[i].get());
    _roots.clear();
}

void Scene::AdoptRoot(std::unique_ptr<Node> node) {
    node->_parent = nullptr;
    if (node->_scene != this) node->SetSceneRecursive(this);
    // Without this, RemoveDestroyed would return early and leave the destroyed descendants in
    // place.
    if (node->_holdsDestroyed) _holdsDestroyed = true;
    _roots.push_back(std::move(node));
}

std::unique_ptr<Node> Scene::DetachRoot(Node* node) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& p) { return p.get() == node; });
    if (it == _roots.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

void Scene::RemoveDestroyed(std::vector<std::unique_ptr<Node>>& graveyard,
                            std::vector<std::unique_ptr<Component>>& graveComponents) {
    if (!_holdsDestroyed) return;
    _holdsDestroyed = false;
    for (auto it = _roots.begin(); it != _roots.end();) {
        if ((*it)->IsDestroyed()) {
            graveyard.push_back(std::move(*it));
            it = _roots.erase(it);
        } else {
            if ((*it)->_holdsDestroyed) (*it)->RemoveDestroyedChildren(graveyard, graveComponents);
            ++it;
        }
    }
}

} // namespace encore
