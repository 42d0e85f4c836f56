/*
 * Listens to two static events from its first frame until it is destroyed; each grab overwrites
 * the stored name, and a loss sends the latest one.
 */
#include "level/ObstacleEventSender.h"

#include "hookables/BaseHoockableObject.h"
#include "level/AnalyticsEventSender.h"
#include "level/GameOverListener.h"
#include "save/GameSaver.h"

void ObstacleEventSender::OnFirstFrame() {
    GameOverListener::onLose.Subscribe(this, &ObstacleEventSender::OnLose);
    BaseHoockableObject::onGrab.Subscribe(this, &ObstacleEventSender::OnGrab);
}

// The events are static and outlive this component, so both subscriptions end here.
void ObstacleEventSender::OnDestroy() {
    GameOverListener::onLose.Unsubscribe(this, &ObstacleEventSender::OnLose);
    BaseHoockableObject::onGrab.Unsubscribe(this, &ObstacleEventSender::OnGrab);
}

void ObstacleEventSender::OnGrab(std::string name) {
    lastObstacleName = std::move(name);
}

void ObstacleEventSender::OnLose() {
    AnalyticsEventSender::SendAnalitycsFailObstacle(
        AnalyticsEventSender::StageName(GameSaver::Save()->CurrLevelView), lastObstacleName);
}
