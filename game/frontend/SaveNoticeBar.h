#pragma once
// Shows the game service's notices to the player (services/gameservices/SaveNotices.h): a save
// that failed, an offline load, another copy holding the player folder. A short line in the
// look of the gamepad toast, at the bottom centre of the safe area, drawn above the HUD, the
// boards and the lobby's screens and below the options menu, in every scene. The notice object
// (assets/prefabs/SaveNotice.json) is made at the first notice and kept across loads; showing,
// fading and hiding it allocate nothing.
#include <memory>
#include <string>

#include "engine/scene/World.h"

namespace vesper {

class GameObject;
class Image;
class RectTransform;
class Text;
struct PixelFont;

class SaveNoticeBar : public System {
public:
    /// Seconds a notice stays, the last kFadeSeconds of them fading.
    static constexpr double kShowSeconds = 4.0;
    static constexpr double kFadeSeconds = 0.4;

    void lateUpdate() override;
    void objectsGone(const std::vector<GameObject*>& sorted) override;

    /// The notice on screen now, or empty.
    const std::string& text() const;
    /// 0..1: how opaque it is this frame.
    float opacity() const;
    /// The notice object once made (tests, screenshots).
    GameObject* object() const { return root_; }

private:
    bool build();
    void show(const char* text);

    GameObject* root_ = nullptr;
    GameObject* box_ = nullptr;
    RectTransform* boxRect_ = nullptr;
    Image* border_ = nullptr;
    Image* fill_ = nullptr;
    Text* label_ = nullptr;
    std::shared_ptr<PixelFont> font_;
    uint32_t seen_ = 0;
    double shownAt_ = 0;
    bool shown_ = false;
    bool failed_ = false;  // the prefab could not be made: said once
};

}  // namespace vesper
