#pragma once
// What a control does when used: a list of bound operations, read from scene data through the
// type registry:
//   "onClick": [{"target": "@Canvas/Stage:StageChoose", "op": "LevelSelect", "arg": 3}]
// "arg" is optional: an int, float, bool or text passed every time. Without one, an operation
// that takes the control's own value (a toggle's bool, a slider's float) receives it; others take
// nothing. Every binding is checked when the file is read: the target exists, has the operation,
// and the argument fits it.
#include <string>
#include <vector>

#include "engine/reflect/FieldTraits.h"
#include "engine/scene/Component.h"

namespace vesper {

struct Binding {
    Component* target = nullptr;
    std::string op;
    ArgKind argKind = ArgKind::None;  ///< kind of the fixed argument; None: no "arg"
    int argInt = 0;
    float argFloat = 0;
    bool argBool = false;
    std::string argText;
    const OperationInfo* operation = nullptr;  ///< found once the target is known

    /// Calls the operation; `value` is the control's own value (None for buttons).
    void invoke(const OpArg& value) const;
};

/// The bindings of one control event. `Value` is what the control passes when a binding has no
/// fixed argument: None (buttons), Bool (toggles) or Float (sliders).
template <ArgKind Value>
struct Bindings {
    std::vector<Binding> list;
    bool empty() const { return list.empty(); }
    void invoke(const OpArg& value = OpArg::none()) const {
        for (const Binding& b : list) b.invoke(value);
    }
};

namespace detail {
Json dumpBindings(const std::vector<Binding>& list);
bool loadBindings(std::vector<Binding>& out, ArgKind value, const Json& v, LoadContext& ctx,
                  std::string& err);
void remapBindings(std::vector<Binding>& list, const RefMap& m);
}  // namespace detail

template <ArgKind Value>
struct FieldTraits<Bindings<Value>> {
    static Json dump(const Bindings<Value>& b) { return detail::dumpBindings(b.list); }
    static bool load(Bindings<Value>& out, const Json& v, LoadContext& ctx, std::string& err) {
        return detail::loadBindings(out.list, Value, v, ctx, err);
    }
    static void remap(Bindings<Value>& b, const RefMap& m) { detail::remapBindings(b.list, m); }
};

}  // namespace vesper
