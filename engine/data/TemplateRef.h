// A reference to a template by name, written "@Coin" in data. It holds the name only; the
// template library instantiates it later (TemplateLibrary::Instantiate).
#pragma once

#include <string>

namespace encore {

struct TemplateRef {
    std::string name; ///< template name without the '@'; empty = no template

    bool Empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

} // namespace encore
