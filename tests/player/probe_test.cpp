/*
 * Plays the Playground scene with a press and a release timed by environment variables and prints
 * a line of hamster state at each sampled time, then the whole trace; it checks nothing beyond the
 * fixture's set-up. Unset variables leave out the press or release, or give samples from 0.1 to 6
 * seconds in steps of 0.1.
 */
#include <cstdio>
#include "player/playground_fixture.h"
using namespace platform;
class Probe : public testing_support::PlaygroundFixture {};
TEST_F(Probe, Print) {
    std::vector<std::pair<double,bool>> presses;
    if (const char* d = std::getenv("DOWN")) presses.push_back({atof(d), true});
    if (const char* u = std::getenv("UP")) presses.push_back({atof(u), false});
    double from = std::getenv("FROM") ? atof(std::getenv("FROM")) : 0;
    double step = std::getenv("STEP") ? atof(std::getenv("STEP")) : 0.1;
    double to = std::getenv("TO") ? atof(std::getenv("TO")) : 6;
    Script(presses);
    RunUntil(from);
    // The slack keeps the last sample when repeated adding takes t slightly past the end time.
    for (double t = from + step; t <= to + 1e-9; t += step) {
        RunUntil(t);
        PlayerMovement* m = movement();
        if (!m) { std::printf("t=%.2f no movement\n", t); continue; }
        Vec3 c = m->transform().position();
        Vec3 p = m->Pelvis()->position();
        Vec3 v = m->pelvis->velocity();
        Vec3 h = m->leftHand->transform().position();
        std::printf("t=%.2f char %.2f %.2f %.2f pelvis %.2f %.2f %.2f v %.1f %.1f %.1f hand %.2f %.2f %.2f err %.2f gr %d fall %d grab %d bal %d st %d\n", t, c.x,c.y,c.z,p.x,p.y,p.z,v.x,v.y,v.z,h.x,h.y,h.z,
            m->master->PositionError(0), m->IsGround(), m->IsFalling(), m->IsGrabbing(), int(m->puppet->state()), int(m->master->state()));
    }
    std::printf("%s\n", trace_.str().c_str());
}
