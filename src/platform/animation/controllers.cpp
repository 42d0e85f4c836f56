#include "platform/animation/controllers.h"

namespace platform {

AnimatorControllerData HamsterControllerData() {
    using P = AnimatorParameterType;
    using M = AnimatorConditionMode;
    AnimatorControllerData c;
    c.name = "Hamster";
    c.Parameter("RunningSpeed", P::Float, 1)
        .Parameter("RunningState", P::Float)
        .Parameter("IsRunning", P::Bool)
        .Parameter("IsDancing", P::Trigger)
        .Parameter("DancingId", P::Int)
        .Parameter("Win", P::Trigger)
        .Parameter("Lose", P::Trigger);

    c.State("Idle", "idle");
    c.State("Run", "run").speedParameter = "RunningSpeed";
    auto& runReach = c.State("RunReach", "run");
    runReach.variant = 1;
    runReach.speedParameter = "RunningSpeed";
    c.State("Reach", "reach");
    c.State("Dance", "dance").variantParameter = "DancingId";
    c.State("Win", "win");
    c.State("Lose", "lose").loop = false;

    // The locomotion states form a square keyed by IsRunning and RunningState.
    struct Corner {
        const char* state;
        bool running;
        bool reaching;
    };
    const Corner corners[] = {{"Idle", false, false},
                              {"Run", true, false},
                              {"RunReach", true, true},
                              {"Reach", false, true}};
    for (const Corner& from : corners)
        for (const Corner& to : corners) {
            if (&from == &to)
                continue;
            c.Transition(from.state, to.state,
                         {When("IsRunning", to.running ? M::If : M::IfNot),
                          When("RunningState", to.reaching ? M::Greater : M::Less, 0.5f)},
                         0.2f);
        }

    const char* any = AnimatorTransitionData::kAnyState;
    c.Transition(any, "Dance", {When("IsDancing", M::If)}, 0.3f);
    c.Transition(any, "Win", {When("Win", M::If)}, 0.2f);
    c.Transition(any, "Lose", {When("Lose", M::If)}, 0.25f);
    auto& cheerThenDance = c.Transition("Win", "Dance", {}, 0.3f);
    cheerThenDance.hasExitTime = true;
    cheerThenDance.exitTime = 2;
    return c;
}

AnimatorControllerData WindowControllerData() {
    using M = AnimatorConditionMode;
    AnimatorControllerData c;
    c.name = "Window";
    c.Parameter("IsOpen", AnimatorParameterType::Bool);
    c.State("Closed", "window_closed");
    c.State("Open", "window_open");
    c.Transition("Closed", "Open", {When("IsOpen", M::If)}, 0.25f);
    c.Transition("Open", "Closed", {When("IsOpen", M::IfNot)}, 0.25f);
    return c;
}

std::shared_ptr<const AnimatorControllerData> BuiltinController(const std::string& name) {
    static const auto hamster =
        std::make_shared<const AnimatorControllerData>(HamsterControllerData());
    static const auto window =
        std::make_shared<const AnimatorControllerData>(WindowControllerData());
    if (name == "Hamster")
        return hamster;
    if (name == "Window")
        return window;
    return nullptr;
}

}  // namespace platform
