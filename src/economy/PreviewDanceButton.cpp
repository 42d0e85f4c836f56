/*
 * Hands the row's dance to a preview found among its parents, if both exist.
 */
#include "economy/PreviewDanceButton.h"

#include "economy/DancePreview.h"

void PreviewDanceButton::OnButtonClick() {
    if (DancePreview* preview = GetComponentInParent<DancePreview>(); preview && dance)
        preview->Preview(*dance);
}
