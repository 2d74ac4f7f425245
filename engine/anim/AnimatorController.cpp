/*
 * Turns an animator's JSON text into an AnimatorController, replacing the names in transitions and
 * conditions with indexes so that playback needs no lookups for them. Order matters: parameters
 * are read before layers, and a layer's states before its transitions, because the later parts
 * refer to the earlier ones by name. Parsing stops at the first problem, with the place of the bad
 * entry in the error text, and the output may then be half filled. The loader therefore parses
 * into a new controller and hands it out only on success.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/data/Json.h"
#include "engine/render/Sprite.h"

namespace vesper {

// A linear search that gives -1 for an unknown name. Animator also uses it while playing, each
// time a parameter is set or read by name.
int AnimatorController::parameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Appends each parameter to the controller as soon as it is read, which is how the duplicate check
// sees the earlier ones.
bool parseParameters(const Json& j, const std::string& label, AnimatorController& c,
                     std::string& error) {
    if (!j.is_array()) {
        error = label + ": 'parameters': expected a list";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string where = label + ": parameters[" + std::to_string(i) + "]";
        if (!json::checkKeys(j[i], {"name", "type", "default"}, where, error)) return false;
        AnimParameter p;
        std::string type;
        if (!json::name(j[i], "name", p.name, where, error) ||
            !json::name(j[i], "type", type, where, error))
            return false;
        // Names must be unique: parameterIndex() returns the first match, so a second parameter of
        // that name could never be reached.
        if (c.parameterIndex(p.name) >= 0) {
            error = where + ": a second parameter '" + p.name + "'";
            return false;
        }
        // A missing default and an explicit null both end up as null here, and each type below
        // turns that into 0 or false.
        const Json d = j[i].contains("default") ? j[i]["default"] : Json();
        if (type == "int") {
            p.type = ParamType::Int;
            if (!d.is_null() && !d.is_number_integer()) {
                error = where + " '" + p.name + "': 'default': expected a whole number";
                return false;
            }
            p.defaultInt = d.is_null() ? 0 : d.get<int>();
        } else if (type == "float") {
            p.type = ParamType::Float;
            // Whole numbers are accepted for a float as well, while an int parameter refuses
            // anything else.
            if (!d.is_null() && !d.is_number()) {
                error = where + " '" + p.name + "': 'default': expected a number";
                return false;
            }
            p.defaultFloat = d.is_null() ? 0 : d.get<float>();
        } else if (type == "bool" || type == "trigger") {
            // Triggers share defaultBool with bools, so a trigger with a default of true is
            // already set when the animator starts.
            p.type = type == "bool" ? ParamType::Bool : ParamType::Trigger;
            if (!d.is_null() && !d.is_boolean()) {
                error = where + " '" + p.name + "': 'default': expected true or false";
                return false;
            }
            p.defaultBool = d.is_null() ? false : d.get<bool>();
        } else {
            error = where + " '" + p.name +
                    "': 'type': expected int, float, bool or trigger, got '" + type + "'";
            return false;
        }
        c.parameters.push_back(std::move(p));
    }
    return true;
}

// Reads one of two kinds of state: a clip, whose frames and length come from a sheet's tag, or a
// state without frames that has a length of its own. The length has to be known before the events
// are read, since their times are checked against it.
bool parseState(const Json& j, const std::string& where, Assets& assets, AnimState& s,
                std::string& error) {
    if (!json::checkKeys(j, {"name", "sheet", "tag", "speed", "loop", "length", "events"}, where,
                         error))
        return false;
    if (!json::name(j, "name", s.name, where, error)) return false;
    const std::string at = where + " '" + s.name + "'";
    if (!json::number(j, "speed", 0, json::kNoMax, s.speed, at, error)) return false;
    if (!json::flag(j, "loop", s.loop, at, error)) return false;
    // True when exactly one of the two keys is present; both or neither go on.
    if (j.contains("sheet") != j.contains("tag")) {
        error = at + ": a clip needs both 'sheet' and 'tag'";
        return false;
    }
    if (j.contains("sheet")) {
        if (j.contains("length")) {
            error =
                at + ": 'length' is for states without a clip (a clip's frames give its length)";
            return false;
        }
        std::string sheetName, tagName;
        if (!json::name(j, "sheet", sheetName, at, error) ||
            !json::name(j, "tag", tagName, at, error))
            return false;
        // Accepts the sheet with or without its prefix: 'sheet:hero' and 'hero' both load
        // 'sheet:hero'.
        if (sheetName.rfind("sheet:", 0) == 0) sheetName = sheetName.substr(6);
        std::string err;
        auto sheet = assets.load<SpriteSheet>("sheet:" + sheetName, err);
        if (!sheet) {
            error = at + ": " + err;
            return false;
        }
        auto tag = sheet->tags.find(tagName);
        if (tag == sheet->tags.end()) {
            error = at + ": sheet '" + sheetName + "' has no tag '" + tagName + "'";
            return false;
        }
        // Frame numbers in the order they play. A tag from 2 to 5 gives 5, 4, 3, 2 in reverse and
        // 2, 3, 4, 5, 4, 3 as pingpong, where neither end is repeated because the next loop starts
        // at 2 again. Any other direction plays forward.
        std::vector<int> order;
        const SheetTag& t = tag->second;
        if (t.direction == "reverse") {
            for (int i = t.to; i >= t.from; --i) order.push_back(i);
        } else {
            for (int i = t.from; i <= t.to; ++i) order.push_back(i);
            if (t.direction == "pingpong")
                for (int i = t.to - 1; i > t.from; --i) order.push_back(i);
        }
        // Each frame starts at the sum of the durations before it: 0.1, 0.2 and 0.1 give starts of
        // 0, 0.1 and 0.3 and a length of 0.4. The sprite pointers are shared, so the frames stay
        // valid without the sheet.
        float time = 0;
        for (int i : order) {
            const SheetFrame& f = sheet->frames[static_cast<size_t>(i)];
            s.frames.push_back({f.sprite, time});
            time += f.duration;
        }
        s.length = time;
    } else {
        // The lower limit keeps a given length above zero, because Animator divides by it to count
        // loops and to report normalized time.
        if (!json::number(j, "length", 0.001f, json::kNoMax, s.length, at, error)) return false;
    }
    if (j.contains("events")) {
        const Json& ev = j["events"];
        if (!ev.is_array()) {
            error = at + ": 'events': expected a list";
            return false;
        }
        for (size_t i = 0; i < ev.size(); ++i) {
            const std::string w = at + ": events[" + std::to_string(i) + "]";
            if (!json::checkKeys(ev[i], {"frame", "time", "call", "int", "float", "bool"}, w,
                                 error))
                return false;
            AnimEvent e;
            if (!json::name(ev[i], "call", e.call, w, error)) return false;
            // Equal answers mean both keys or neither, and each event needs exactly one.
            if (ev[i].contains("frame") == ev[i].contains("time")) {
                error = w + ": give either 'frame' (of the clip) or 'time' (seconds)";
                return false;
            }
            if (ev[i].contains("frame")) {
                const Json& f = ev[i]["frame"];
                // The type is tested before the value is read. A state without a clip has no
                // frames, so any frame number fails here.
                if (!f.is_number_integer() || f.get<int64_t>() < 0 ||
                    f.get<int64_t>() >= static_cast<int64_t>(s.frames.size())) {
                    // The count is made signed before 1 is taken off; an empty list would
                    // otherwise wrap round to a huge number.
                    error = w + ": 'frame': expected a frame of the clip, 0 to " +
                            std::to_string(static_cast<int64_t>(s.frames.size()) - 1) + ", got " +
                            detail::describe(f);
                    return false;
                }
                // The number counts positions in playing order, not frames of the sheet: in the
                // pingpong of 2 to 5, frame 5 is sheet frame 3. It becomes a time here, so
                // playback deals with times alone.
                e.time = s.frames[f.get<size_t>()].start;
            } else {
                if (!json::number(ev[i], "time", 0, json::kNoMax, e.time, w, error)) return false;
                // The end itself is refused too, since in a looping state that moment is already
                // time 0 of the next pass.
                if (e.time >= s.length) {
                    error = w + ": 'time' lies past the end of the state (" +
                            std::to_string(s.length) + " s)";
                    return false;
                }
            }
            // Each kind of argument overwrites e.arg, so they are counted and more than one is
            // refused afterwards. With none, e.arg keeps its initial value.
            int args = 0;
            if (ev[i].contains("int")) {
                if (!ev[i]["int"].is_number_integer()) {
                    error = w + ": 'int': expected a whole number";
                    return false;
                }
                e.arg = OpArg::ofInt(ev[i]["int"].get<int>());
                ++args;
            }
            if (ev[i].contains("float")) {
                if (!ev[i]["float"].is_number()) {
                    error = w + ": 'float': expected a number";
                    return false;
                }
                e.arg = OpArg::ofFloat(ev[i]["float"].get<float>());
                ++args;
            }
            if (ev[i].contains("bool")) {
                if (!ev[i]["bool"].is_boolean()) {
                    error = w + ": 'bool': expected true or false";
                    return false;
                }
                e.arg = OpArg::ofBool(ev[i]["bool"].get<bool>());
                ++args;
            }
            if (args > 1) {
                error = w + ": one argument at most";
                return false;
            }
            s.events.push_back(std::move(e));
        }
        // Animator fires events in list order within a pass, so sorting by time makes them go out
        // in sequence. The stable sort keeps events at the same time in file order.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    return true;
}

// Looks the parameter up first, because its type decides what may follow the name. The
// controller's parameters must therefore be complete before this is called.
bool parseCondition(const Json& j, const std::string& where, const AnimatorController& c,
                    AnimCondition& out, std::string& error) {
    if (!j.is_array() || j.empty() || !j[0].is_string()) {
        error = where + ": expected [\"Parameter\", ...], got " + detail::describe(j);
        return false;
    }
    const std::string name = j[0].get<std::string>();
    out.param = c.parameterIndex(name);
    if (out.param < 0) {
        error = where + ": no parameter '" + name + "'";
        return false;
    }
    const ParamType type = c.parameters[static_cast<size_t>(out.param)].type;
    const std::string at = where + " '" + name + "'";
    switch (type) {
        case ParamType::Trigger:
            // A trigger is written as its name alone, since being set is the only thing to test.
            if (j.size() != 1) {
                error = at + ": a trigger takes no test: [\"" + name + "\"]";
                return false;
            }
            out.op = CondOp::Trigger;
            return true;
        case ParamType::Bool: {
            bool v = true;
            // Takes a real boolean or the words "true" and "false" as strings.
            if (j.size() == 2 && j[1].is_boolean())
                v = j[1].get<bool>();
            else if (j.size() == 2 && j[1].is_string() && (j[1] == "true" || j[1] == "false"))
                v = j[1] == "true";
            else {
                error = at + ": expected [\"" + name + "\", true] or [\"" + name + "\", false]";
                return false;
            }
            // The wanted value is folded into the operator and no threshold is stored:
            // ["Grounded", false] becomes IfNot.
            out.op = v ? CondOp::If : CondOp::IfNot;
            return true;
        }
        case ParamType::Int:
        case ParamType::Float: {
            // Anything but three elements with text in the middle leaves op empty, which matches
            // no operator and ends in the error below. That is why j[2] can be read later without
            // another size check.
            const std::string op = j.size() == 3 && j[1].is_string() ? j[1].get<std::string>() : "";
            const bool isInt = type == ParamType::Int;
            if (op == "greater")
                out.op = CondOp::Greater;
            else if (op == "less")
                out.op = CondOp::Less;
            else if (isInt && op == "equals")
                out.op = CondOp::Equals;
            else if (isInt && op == "notEqual")
                out.op = CondOp::NotEqual;
            else {
                error = at + ": expected [\"" + name + "\", " +
                        (isInt ? "\"equals\"|\"notEqual\"|\"greater\"|\"less\""
                               : "\"greater\"|\"less\"") +
                        ", value]";
                return false;
            }
            if (!j[2].is_number() || (isInt && !j[2].is_number_integer())) {
                error = at + ": the value must be " + (isInt ? "a whole number" : "a number");
                return false;
            }
            // Int thresholds are stored as floats too; Animator turns them back for equals and
            // notEqual.
            out.threshold = j[2].get<float>();
            return true;
        }
    }
    // Each case above returns, so this is reached only by a type that matches none of them.
    return false;
}

bool parseLayer(const Json& j, const std::string& where, Assets& assets, AnimatorController& c,
                AnimLayer& l, std::string& error) {
    if (!json::checkKeys(j, {"name", "weight", "default", "states", "transitions"}, where, error))
        return false;
    if (!json::name(j, "name", l.name, where, error)) return false;
    const std::string at = where + " '" + l.name + "'";
    if (!json::number(j, "weight", 0, json::kNoMax, l.weight, at, error)) return false;
    // A weight above 1 is lowered to 1 instead of being refused.
    l.weight = std::min(l.weight, 1.0f);
    // At least one state is required, because Animator looks up a layer's current state without
    // checking that there is one.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        error = at + ": 'states': expected a list of states";
        return false;
    }
    // Searches the states read so far. During the loop below that finds duplicates; afterwards the
    // list is complete and serves the default and the transitions.
    auto stateIndex = [&](const std::string& n) {
        for (size_t i = 0; i < l.states.size(); ++i)
            if (l.states[i].name == n) return static_cast<int>(i);
        return -1;
    };
    for (size_t i = 0; i < j["states"].size(); ++i) {
        AnimState s;
        if (!parseState(j["states"][i], at + " > states[" + std::to_string(i) + "]", assets, s,
                        error))
            return false;
        if (stateIndex(s.name) >= 0) {
            error = at + " > states[" + std::to_string(i) + "]: a second state '" + s.name + "'";
            return false;
        }
        l.states.push_back(std::move(s));
    }
    // Read after the states, so the default may name any of them, wherever it stands in the file.
    if (j.contains("default")) {
        std::string d;
        if (!json::name(j, "default", d, at, error)) return false;
        l.defaultState = stateIndex(d);
        if (l.defaultState < 0) {
            error = at + ": 'default': no state '" + d + "'";
            return false;
        }
    }
    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        if (!ts.is_array()) {
            error = at + ": 'transitions': expected a list";
            return false;
        }
        // File order is kept and matters: among the transitions that could run, Animator takes the
        // first that passes, with those from "any" ahead of the state's own.
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string w = at + " > transitions[" + std::to_string(i) + "]";
            if (!json::checkKeys(ts[i], {"from", "to", "when", "exitTime", "toSelf"}, w, error))
                return false;
            AnimTransition t;
            std::string from, to;
            if (!json::name(ts[i], "from", from, w, error) ||
                !json::name(ts[i], "to", to, w, error))
                return false;
            // "any" is stored as -1, which is also what a failed lookup gives, so the next test
            // compares the text again to tell them apart. A state that is itself called "any"
            // can't be named as a source.
            t.from = from == "any" ? -1 : stateIndex(from);
            t.to = stateIndex(to);
            if ((from != "any" && t.from < 0) || t.to < 0) {
                error = w + ": no state '" + (t.to < 0 ? to : from) + "'";
                return false;
            }
            // Skipped when the key is absent, so exitTime keeps its initial value; the check after
            // the conditions reads a negative one as no exit time.
            if (ts[i].contains("exitTime") &&
                !json::number(ts[i], "exitTime", 0, json::kNoMax, t.exitTime, w, error))
                return false;
            if (!json::flag(ts[i], "toSelf", t.toSelf, w, error)) return false;
            if (ts[i].contains("when")) {
                const Json& when = ts[i]["when"];
                if (!when.is_array()) {
                    error = w + ": 'when': expected a list of conditions";
                    return false;
                }
                for (size_t k = 0; k < when.size(); ++k) {
                    AnimCondition cond;
                    // Only c's parameters are needed here, and they were filled in before the
                    // first layer was read.
                    if (!parseCondition(when[k], w + ": when[" + std::to_string(k) + "]", c, cond,
                                        error))
                        return false;
                    t.conditions.push_back(cond);
                }
            }
            // With neither, the transition would pass the first time it was looked at, and its
            // source state would be left at once.
            if (t.conditions.empty() && t.exitTime < 0) {
                error = w + ": a transition needs conditions ('when') or an exit time";
                return false;
            }
            l.transitions.push_back(std::move(t));
        }
    }
    return true;
}

}  // namespace

// Adds to what out already holds, so the caller should pass an empty controller. The label begins
// the messages built here, and the nested parsers extend it with their position, such as
// layers[0].
bool parseAnimatorController(const std::string& text, const std::string& label, Assets& assets,
                             AnimatorController& out, std::string& error) {
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!json::checkKeys(j, {"parameters", "layers"}, label, error)) return false;
    // Parameters may be left out altogether; conditions then have nothing to refer to, and
    // transitions can only use exit times.
    if (j.contains("parameters") && !parseParameters(j["parameters"], label, out, error))
        return false;
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = label + ": 'layers': expected a list of layers";
        return false;
    }
    // The order in the file gives the layer index used by Animator, where later layers are asked
    // first for the sprite.
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        AnimLayer l;
        if (!parseLayer(j["layers"][i], label + ": layers[" + std::to_string(i) + "]", assets, out,
                        l, error))
            return false;
        if (i == 0) l.weight = 1;  // the base layer always plays fully
        out.layers.push_back(std::move(l));
    }
    return true;
}

// Registers the loader for assets of kind "animator". Parsing a controller loads the sheets its
// states name through the same Assets, so a sheet that fails to load makes the controller fail
// too.
void addAnimatorLoader(Assets& assets) {
    assets.addLoader(
        "animator",
        [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            // The name becomes part of a file path just below, so it is checked first.
            if (!checkAssetName("animator", name, err)) return nullptr;
            const std::string file = "animators/" + name + ".json";
            std::string text;
            if (!a.readText(file, text, err)) return nullptr;
            // Made new for each load, so a failed parse drops the partly filled controller along
            // with this pointer.
            auto c = std::make_shared<AnimatorController>();
            c->name = name;
            if (!parseAnimatorController(text, file, a, *c, err)) return nullptr;
            // Converting to shared_ptr<void> keeps the original deleter, so the controller is
            // still destroyed as an AnimatorController.
            return c;
        });
}

}  // namespace vesper
