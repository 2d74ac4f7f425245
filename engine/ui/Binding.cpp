/*
 * Loads, checks, saves and runs the operations bound to UI controls. loadBindings fills the list
 * from JSON and queues one check per item in the LoadContext, because an item's target is a
 * reference that resolves later. That check finds the OperationInfo by name and stores it in the
 * binding, so invoke works from the pointer alone. dumpBindings writes the same JSON shape back,
 * and remapBindings redirects the targets through a RefMap.
 */
#include "engine/ui/Binding.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {

const char* kindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Text:
            return "a text";
    }
    return "?";
}

// Whether a fixed argument of kind `given` can be passed to an operation taking `wanted`.
bool fits(ArgKind wanted, ArgKind given) {
    if (wanted == given) return true;
    // The one mix accepted: an Int operation given 2.5 does not fit, and the queued check in
    // loadBindings reports it.
    return wanted == ArgKind::Float && given == ArgKind::Int;  // 2 is a fine float
}

std::string operationList(const TypeInfo& t) {
    std::string s;
    // Climbs from the type through its bases, so inherited operations are listed after the type's
    // own.
    for (const TypeInfo* ti = &t; ti; ti = ti->base)
        for (const OperationInfo& op : ti->operations) s += (s.empty() ? "" : ", ") + op.name;
    return s.empty() ? "none" : s;
}

}  // namespace

// The operation's kind picks the case, and a fixed argument wins over the control's value. Kinds
// are not compared again here: this relies on the check queued by loadBindings.
void Binding::invoke(const OpArg& value) const {
    if (!target || !operation) return;  // the target was destroyed: the reference is null now
    switch (operation->arg) {
        case ArgKind::None:
            // The control's value is dropped, so a toggle can call an operation that takes
            // nothing.
            operation->call(*target, OpArg::none());
            return;
        case ArgKind::Int:
            operation->call(*target, argKind == ArgKind::None ? value : OpArg::ofInt(argInt));
            return;
        case ArgKind::Float:
            // For "arg": 2 the loader set argInt and left argFloat at 0, so the int is converted
            // here and the operation gets 2.0.
            if (argKind == ArgKind::None)
                operation->call(*target, value);
            else
                operation->call(*target,
                                OpArg::ofFloat(argKind == ArgKind::Int ? static_cast<float>(argInt)
                                                                       : argFloat));
            return;
        case ArgKind::Bool:
            operation->call(*target, argKind == ArgKind::None ? value : OpArg::ofBool(argBool));
            return;
        case ArgKind::Text:
            operation->call(*target, argKind == ArgKind::None ? value : OpArg::ofText(argText));
            return;
    }
}

namespace detail {

Json dumpBindings(const std::vector<Binding>& list) {
    Json a = Json::array();
    for (const Binding& b : list) {
        Json o = Json::object();
        o["target"] = FieldTraits<Component*>::dump(b.target);
        o["op"] = b.op;
        switch (b.argKind) {
            // No "arg" key is written, so reading the result back gives ArgKind::None again.
            case ArgKind::None:
                break;
            case ArgKind::Int:
                o["arg"] = b.argInt;
                break;
            case ArgKind::Float:
                o["arg"] = b.argFloat;
                break;
            case ArgKind::Bool:
                o["arg"] = b.argBool;
                break;
            case ArgKind::Text:
                o["arg"] = b.argText;
                break;
        }
        a.push_back(std::move(o));
    }
    return a;
}

// Returns false with err set at the first bad item. The queued checks keep pointers into out, so
// the list must stay in place and keep its size until ctx.pending has run.
bool loadBindings(std::vector<Binding>& out, ArgKind value, const Json& v, LoadContext& ctx,
                  std::string& err) {
    if (!v.is_array()) {
        err =
            "expected a list of {\"target\": \"@Path:Type\", \"op\": \"Name\", \"arg\": value}, "
            "got " +
            describe(v);
        return false;
    }
    // Emptied first so that resize builds every element anew: an item without "arg" then has
    // argKind None, not a kind left from an earlier load.
    out.clear();
    // Sized once: the reference resolutions queued below point into these elements.
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& e = v[i];
        Binding& b = out[i];
        const std::string item = "item " + std::to_string(i);
        const std::string where = item + ": ";
        if (!e.is_object()) {
            err = where + "expected {\"target\": \"@Path:Type\", \"op\": \"Name\"}, got " +
                  describe(e);
            return false;
        }
        if (!json::checkKeys(e, {"target", "op", "arg"}, item, err, "target, op, arg"))
            return false;
        // contains() must come first, since a const Json may not be indexed by a key it lacks.
        if (!e.contains("target") || !e["target"].is_string()) {
            err = where + "needs \"target\": \"@Path:Type\"";
            return false;
        }
        if (!e.contains("op") || !e["op"].is_string() || e["op"].get<std::string>().empty()) {
            err = where + "needs \"op\": the name of an operation";
            return false;
        }
        b.op = e["op"].get<std::string>();
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            // The JSON form decides the kind: 3 is an Int, 3.0 a Float. Integers are tested before
            // is_number(), which is true for them too.
            if (a.is_boolean()) {
                b.argKind = ArgKind::Bool;
                b.argBool = a.get<bool>();
            } else if (a.is_number_integer()) {
                b.argKind = ArgKind::Int;
                b.argInt = static_cast<int>(a.get<int64_t>());
            } else if (a.is_number()) {
                b.argKind = ArgKind::Float;
                b.argFloat = a.get<float>();
            } else if (a.is_string()) {
                b.argKind = ArgKind::Text;
                b.argText = a.get<std::string>();
            } else {
                err = where + "\"arg\" is an int, a float, a bool or a text, not " + describe(a);
                return false;
            }
        }
        if (!FieldTraits<Component*>::load(b.target, e["target"], ctx, err)) {
            err = where + err;
            return false;
        }
        // Runs after the target's own resolution, which was queued just before.
        Binding* slot = &b;
        // Captures a pointer to the element and copies of value and where, because it runs after
        // this loop has ended.
        ctx.pending.push_back([slot, value, where](std::string& error) {
            if (!slot->target) return true;  // null targets stay inert
            const TypeInfo& type = slot->target->type();
            const OperationInfo* op = type.operation(slot->op);
            std::string who(1, '\'');
            who += slot->target->gameObject().path();
            who += ':';
            who += type.name;
            who += '\'';
            if (!op) {
                error = where + who + " has no operation '" + slot->op +
                        "' (it has: " + operationList(type) + ")";
                return false;
            }
            // Without a fixed argument the control's value must match exactly, with no int to
            // float step: a toggle suits a Bool operation, while a button bound to an Int one is
            // told to add an "arg".
            if (slot->argKind != ArgKind::None) {
                if (!fits(op->arg, slot->argKind)) {
                    error = where + slot->op + " of " + who + " takes " + kindName(op->arg) +
                            ", the binding gives " + kindName(slot->argKind);
                    return false;
                }
            } else if (op->arg != ArgKind::None && op->arg != value) {
                error = where + slot->op + " of " + who + " takes " + kindName(op->arg) +
                        ": give it an \"arg\"";
                return false;
            }
            // Set only after every check passed; until then it is null and invoke does nothing.
            slot->operation = op;
            return true;
        });
    }
    return true;
}

// operation stays as it is, since it belongs to the component's type and not to one instance.
void remapBindings(std::vector<Binding>& list, const RefMap& m) {
    for (Binding& b : list) FieldTraits<Component*>::remap(b.target, m);
}

}  // namespace detail

}  // namespace vesper
