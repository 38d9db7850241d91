#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

namespace lumora::media {

// The printed book pages the AR activities film: A4 at 150 dpi in content/print (PNG and PDF), and
// the same page at 1024 px wide as the tracker's target picture (Imagens/RA/Pagina_<n>). Every part
// of a page carries pictures, words and patterns, so a feature tracker finds corners everywhere.
class PrintPages {
public:
    static constexpr int kWide = 1240;
    static constexpr int kTall = 1754;
    static constexpr int kTargetWide = 1024;

    static void addTo(MediaPlan& plan, MediaContext& context);
    static Canvas page(MediaContext& context, int activity);
};

} // namespace lumora::media
