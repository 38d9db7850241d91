#pragma once

#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

namespace lumora::media {

// One labelled sheet (content/contact-sheet.png) of every picture the plan makes, for a quick look
// at the whole book. Planned last, so it shows the pictures just written.
class ContactSheet {
public:
    static void addTo(MediaPlan& plan, MediaContext& context);
};

} // namespace lumora::media
