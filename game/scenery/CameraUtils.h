#pragma once
// Measures of an orthographic camera's view and of a sprite's horizontal extent, in world units.
// Everything works on the x axis except getCamHeight and getHeight. The camera component is
// looked up on `playerCam` at every call, and the screen size is read anew: a missing camera
// measures a view of width and height 0 at the object's position.
namespace vesper {

class GameObject;
class SpriteRenderer;

class CameraUtils {
public:
    /// Half the view width: orthographic size x screen width / screen height.
    static float getCamWidth(const GameObject* playerCam);
    /// Half the view height: the orthographic size.
    static float getCamHeight(const GameObject* playerCam);
    /// Half the x size of the sprite's world bounds.
    static float getWidth(const SpriteRenderer* sprite);
    /// Half the y size of the sprite's world bounds.
    static float getHeight(const SpriteRenderer* sprite);
    /// The sprite lies wholly beside the view, more than `threshold` away from it (y is ignored).
    static bool outOfView(const SpriteRenderer* renderer, const GameObject* playerCam,
                          float threshold);
    /// The sprite's right edge, pulled in by `threshold`, is left of the view's right edge.
    static bool rightEdgeIn(const SpriteRenderer* renderer, const GameObject* playerCam,
                            float threshold);
    /// The sprite's left edge, pushed out by `threshold`, is at or right of the view's left edge.
    static bool leftEdgeIn(const SpriteRenderer* renderer, const GameObject* playerCam,
                           float threshold);

private:
    static float centerX(const SpriteRenderer* renderer);
    static float camX(const GameObject* playerCam);
};

}  // namespace vesper
