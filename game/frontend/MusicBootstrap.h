#pragma once
// Makes sure the game's music manager exists. The manager is kept across scene loads and has no
// guard against copies, so scenes that can be started on their own (a stage run from the command
// line, a replay) place this instead of the manager: it creates the manager only when none lives.
#include "engine/data/Assets.h"
#include "engine/scene/Component.h"

namespace vesper {

class MusicBootstrap : public Component {
public:
    static void reflect(TypeBuilder<MusicBootstrap>& t) { t.field("prefab", &MusicBootstrap::prefab); }

    AssetRef<Prefab> prefab;  ///< the music manager's prefab

    void awake() override;
};

}  // namespace vesper
