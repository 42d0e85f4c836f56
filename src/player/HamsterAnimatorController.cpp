/*
 * Builds the hamster's state machine as plain data: parameters, then states tied to clips, then
 * transitions. Movement between the locomotion states is generated from a small table, while
 * hanging, flying, dancing and the two endings can be entered from any state. Registration adds
 * the clips first, then the controller that names them.
 */
#include "player/HamsterAnimatorController.h"

#include "platform/animation/controllers.h"
#include "player/HamsterClips.h"

using namespace platform;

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
        .Parameter("Lose", P::Trigger)
        .Parameter("IsHanging", P::Bool)
        .Parameter("HangingHand", P::Int)
        .Parameter("IsFlying", P::Bool);

    c.State("Idle", "idle");
    c.State("Run", "run").speedParameter = "RunningSpeed";
    auto& runReach = c.State("RunReach", "run");
    // Same clip as Run; variant 1 selects its branch with both arms raised.
    runReach.variant = 1;
    runReach.speedParameter = "RunningSpeed";
    c.State("Reach", "reach");
    c.State("Hang", "hang").variantParameter = "HangingHand";
    c.State("Fly", "tumble");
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
    // Each ordered pair of different corners gets a transition, 4 x 3 = 12, diagonals included, so
    // a change of both parameters goes straight across. Entering Reach, for example, needs
    // IsRunning false and RunningState above 0.5.
    for (const Corner& from : corners)
        for (const Corner& to : corners) {
            if (&from == &to)
                continue;
            c.Transition(from.state, to.state,
                         {When("IsRunning", to.running ? M::If : M::IfNot),
                          When("RunningState", to.reaching ? M::Greater : M::Less, 0.5f)},
                         0.2f);
        }

    // Hanging and flying win over the square; leaving them goes to the corner that holds.
    const char* any = AnimatorTransitionData::kAnyState;
    c.Transition(any, "Hang", {When("IsHanging", M::If)}, 0.15f);
    // The IsHanging test makes Hang win when both flags are set; without it both transitions would
    // qualify at once.
    c.Transition(any, "Fly", {When("IsFlying", M::If), When("IsHanging", M::IfNot)}, 0.2f);
    for (const char* from : {"Hang", "Fly"})
        for (const Corner& to : corners)
            c.Transition(from, to.state,
                         {When("IsHanging", M::IfNot), When("IsFlying", M::IfNot),
                          When("IsRunning", to.running ? M::If : M::IfNot),
                          When("RunningState", to.reaching ? M::Greater : M::Less, 0.5f)},
                         0.2f);
    // Dance and Lose have no exits of their own: only the any-state transitions leave them, so
    // IsRunning and RunningState alone do not.
    c.Transition(any, "Dance", {When("IsDancing", M::If)}, 0.3f);
    c.Transition(any, "Win", {When("Win", M::If)}, 0.2f);
    c.Transition(any, "Lose", {When("Lose", M::If)}, 0.25f);
    // With no conditions, the exit time alone triggers this: two passes of the 0.9 second win
    // clip, about 1.8 seconds.
    auto& cheerThenDance = c.Transition("Win", "Dance", {}, 0.3f);
    cheerThenDance.hasExitTime = true;
    cheerThenDance.exitTime = 2;
    return c;
}

void RegisterHamsterAnimation() {
    RegisterHamsterClips();
    RegisterBuiltinController(HamsterControllerData());
}
