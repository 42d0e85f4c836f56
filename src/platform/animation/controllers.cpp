/*
 * Keeps a process-wide table of controllers by name, seeded with the window one on first access.
 * Registering swaps a shared pointer in the table, so data handed out earlier stays alive and
 * unchanged.
 */
#include "platform/animation/controllers.h"

#include <map>

namespace platform {

AnimatorControllerData WindowControllerData() {
    using M = AnimatorConditionMode;
    AnimatorControllerData c;
    c.name = "Window";
    c.Parameter("IsOpen", AnimatorParameterType::Bool);
    // Listed first because `defaultState` stays empty and the first state is then entered: a
    // window starts closed, and setting IsOpen plays its opening.
    c.State("Closed", "window_closed");
    c.State("Open", "window_open");
    c.Transition("Closed", "Open", {When("IsOpen", M::If)}, 0.25f);
    c.Transition("Open", "Closed", {When("IsOpen", M::IfNot)}, 0.25f);
    return c;
}

namespace {

using ControllerMap = std::map<std::string, std::shared_ptr<const AnimatorControllerData>>;

ControllerMap& Controllers() {
    static ControllerMap controllers = [] {
        ControllerMap m;
        m["Window"] = std::make_shared<const AnimatorControllerData>(WindowControllerData());
        return m;
    }();
    return controllers;
}

}  // namespace

void RegisterBuiltinController(AnimatorControllerData data) {
    // Copied before the move below, which evaluates its right side first and would leave
    // `data.name` moved from.
    std::string name = data.name;
    Controllers()[name] = std::make_shared<const AnimatorControllerData>(std::move(data));
}

std::shared_ptr<const AnimatorControllerData> BuiltinController(const std::string& name) {
    auto& controllers = Controllers();
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
}

}  // namespace platform
