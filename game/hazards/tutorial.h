#pragma once
// Tutorial prompts of the first stage: while the hero stands in the ledge zone the prompt box says
// how to climb, in the gap zone how to dash across; the ledge zone wins where they overlap, and
// the box hides as soon as the hero is in neither. Nothing shows before the run starts.
//
// Beside the prompt a glyph shows what to press on the device played last: a key cap with the
// bound key's name on the keyboard (remapped keys included), the button on a gamepad, and on
// touch the on-screen button's icon (nothing for the climb, which is the joystick). The glyph and
// the text are centred in the box together; the texts stay as they are.
#include <memory>
#include <string>

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace vesper {

class BoxCollider2D;
class Image;
class PixelFont;
class RectTransform;
class Text;

class tutorial : public Component {
public:
    static void reflect(TypeBuilder<tutorial>& t);

    GameObject* tutorialbox = nullptr;
    Text* tutorialtext = nullptr;
    LayerMask PlayerLayer;
    BoxCollider2D* tutorialCollider01 = nullptr;  ///< the ledge zone: grab prompt
    BoxCollider2D* tutorialCollider02 = nullptr;  ///< the gap zone: dash prompt

    Image* glyph = nullptr;      ///< the key or button picture beside the prompt
    Text* glyphLabel = nullptr;  ///< the key's name, written on a key cap
    AssetRef<Sprite> keyCap;     ///< nine-slice, widened to the key's name
    AssetRef<Sprite> padA, padB, padX, padY;
    AssetRef<Sprite> padUp;      ///< the stick or d-pad pushed up
    AssetRef<Sprite> touchDash;  ///< the on-screen dash button's icon

    /// The device the glyph is drawn for: 0 keyboard, 1 gamepad, 2 touch.
    int glyphDevice() const { return shownDevice_; }

    void awake() override;
    void start() override;
    void update() override;

private:
    /// Points the glyph at what `prompt` asks for on the device played last (only on a change).
    void refreshGlyph(const char* prompt);
    void layOut(float glyphWidth, float promptWidth);

    std::shared_ptr<PixelFont> font_;
    const char* shownPrompt_ = nullptr;
    int shownDevice_ = -1;
    int shownCode_ = -2;
    char label_[16] = "";
};

}  // namespace vesper
