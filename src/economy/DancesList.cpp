/*
 * Builds the window's rows once, at creation: each is made from the template under this object's
 * transform, named, placed below the one before and handed its dance. Without a container, or with
 * a template that yields no item view, it logs an error and stops.
 */
#include "economy/DancesList.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

void DancesList::OnCreate() {
    if (!container) {
        platform::Log::Error("DancesList '" + name() + "': no dances container; no rows made");
        return;
    }
    for (const DancesContainer::DanceRef& dance : container->Dances()) {
        auto* item = platform::InstantiateFor<DanceItemView>(itemPrefab, &transform());
        if (!item) {
            platform::Log::Error("DancesList '" + name() + "': the row template " +
                                 itemPrefab.Describe() + " has no DanceItemView; no rows made");
            return;
        }
        const std::string shown = DanceItemView::DisplayName(dance.path);
        item->sceneObject().SetName("Dance " + shown);
        // The count of rows already made sets the height: at a row height of 180 they sit at y 0,
        // -180 and -360.
        if (auto* rect = item->GetComponent<platform::RectTransform>())
            rect->SetAnchoredPosition(
                {rect->anchoredPosition().x, -rowHeight * static_cast<float>(items.size())});
        item->SetDance(dance, container);
        for (auto* b : item->sceneObject().GetComponentsInChildren<BuyDanceButton>(true))
            b->sceneObject().SetName("Buy " + shown);
        for (auto* s : item->sceneObject().GetComponentsInChildren<SelectDanceButton>(true))
            s->sceneObject().SetName("Choose " + shown);
        // Added last, because the position above relies on the count without this row.
        items.emplace_back(item);
    }
}
