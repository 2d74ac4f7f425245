#pragma once
// One operation for UI buttons: open a web link (set in the scene as the binding's text) in the
// player's browser. Only http and https links open; others are refused with a warning.
#include <string_view>

#include "engine/scene/Component.h"

namespace vesper {

class urlopen : public Component {
public:
    static void reflect(TypeBuilder<urlopen>& t);

    void URLOPEN(std::string_view url);
};

}  // namespace vesper
