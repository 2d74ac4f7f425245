#pragma once
// A scene load that buttons and other bindings can call: "Load" loads `scene` (a name or a build
// index) at the end of the frame.
#include <string>

#include "engine/scene/Component.h"

namespace vesper {

class SceneLoad : public Component {
public:
    static void reflect(TypeBuilder<SceneLoad>& t);

    std::string scene;  ///< name or build index

    void Load();
    void LoadIndex(int buildIndex);
};

}  // namespace vesper
