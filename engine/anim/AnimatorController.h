#pragma once
// Animator controllers: "animator:NAME" reads assets/animators/NAME.json.
//
//   {"parameters": [{"name": "AnimState", "type": "int", "default": 0},
//                   {"name": "Grounded", "type": "bool"}, {"name": "AirSpeedY", "type": "float"},
//                   {"name": "Jump", "type": "trigger"}],
//    "layers": [{"name": "Base", "weight": 1, "default": "Idle",
//      "states": [{"name": "Idle", "sheet": "hero", "tag": "idle", "speed": 1, "loop": true,
//                  "events": [{"frame": 2, "call": "AE_footstep"}, {"time": 0.5, "call": "Hit",
//                  "int": 3}]},
//                 {"name": "Hidden", "length": 1}],                 a state without a clip
//      "transitions": [
//        {"from": "Idle", "to": "Run", "when": [["AnimState", "equals", 1]]},
//        {"from": "any", "to": "Jump", "when": [["Jump"]]},        any state; "toSelf": true allows
//        re-entry
//        {"from": "Land", "to": "Idle", "exitTime": 1},             after the clip played once
//        {"from": "Idle", "to": "Fall", "when": [["Grounded", false], ["AirSpeedY", "less",
//        -0.1]]}]}]}
//
// Conditions: a trigger by its name alone; a bool with true or false; an int with equals,
// notEqual, greater or less; a float with greater or less. Transitions from any state are tried
// first, then those of the current state, in file order; the first whose conditions all hold
// (and whose exit time, a share of the clip, has been reached) is taken and uses its triggers.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/reflect/Reflect.h"

namespace vesper {

struct Sprite;

enum class ParamType { Int, Float, Bool, Trigger };

struct AnimParameter {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimFrame {
    std::shared_ptr<Sprite> sprite;
    float start = 0;  ///< seconds into the clip
};

struct AnimEvent {
    float time = 0;  ///< seconds into the clip
    std::string call;
    OpArg arg;
};

struct AnimState {
    std::string name;
    std::vector<AnimFrame> frames;  ///< empty for a state without a clip
    float length = 1;               ///< seconds at speed 1
    float speed = 1;
    bool loop = true;
    std::vector<AnimEvent> events;  ///< sorted by time
};

enum class CondOp { If, IfNot, Equals, NotEqual, Greater, Less, Trigger };

struct AnimCondition {
    int param = 0;
    CondOp op = CondOp::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1;  ///< -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1;  ///< below 0: none
    bool toSelf = false;
};

struct AnimLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
};

struct AnimatorController {
    static constexpr const char* kAssetKind = "animator";
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    int parameterIndex(std::string_view n) const;
};

void addAnimatorLoader(Assets& assets);
/// Parses controller text; sheets load through `assets`. Errors name `label` and the place.
bool parseAnimatorController(const std::string& text, const std::string& label, Assets& assets,
                             AnimatorController& out, std::string& error);

}  // namespace vesper
