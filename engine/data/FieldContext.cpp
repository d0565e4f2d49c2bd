/*
 * Words type-mismatch errors for field readers and gives field writers the slash-separated path
 * that leads to a node from the document root.
 */
#include "engine/data/FieldContext.h"

#include "engine/data/JsonText.h"
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace encore {

void ReadContext::Expected(const std::string& path, std::string_view what, const nlohmann::json& got) {
    std::string message = "expected ";
    message += what;
    message += ", got " + DescribeJson(got);
    Error(path, std::move(message));
}

bool WriteContext::PathOf(const Node& node, std::string& out) const {
    if (root && &node == root) {
        out = ".";
        return true;
    }
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->Parent()) {
        if (n == root) break;
        chain.push_back(n);
    }
    // The walk leaves the root out of the chain, so a last entry that is not the root's child
    // means the node lies outside it.
    if (root && (chain.empty() || chain.back()->Parent() != root)) return false;
    out.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->Name();
    }
    return true;
}

} // namespace encore
