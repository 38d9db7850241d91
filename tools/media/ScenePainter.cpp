/*
 * Paints the lesson and book backgrounds at 1920 x 1080 and the scenes of the lessons at 1600 x
 * 900, from the back layer to the front, so the order of the calls decides what hides what. Random
 * details come from generators with fixed seeds, handed from helper to helper; an extra draw in
 * one shifts the details painted after it. ScenePainter::addTo queues one step per picture, and
 * the scene steps choose their painter by name. Where a scene has places to drop or touch things,
 * their positions come from the vocabulary while the furniture is fixed here, so the two must be
 * changed together.
 */
#include "tools/media/ScenePainter.h"

#include "tools/media/Decor.h"
#include "tools/media/SeededRandom.h"
#include "tools/media/Style.h"
#include "tools/media/WordPictures.h"

#include <cmath>
#include <stdexcept>

namespace lumora::media {

namespace {

using style::darker;
using style::lighter;

constexpr int kWide = 1920;
constexpr int kTall = 1080;
// The positions in the vocabulary are used as pixels of this size without scaling, so a change
// here would put the rings in the wrong places.
constexpr int kSceneWide = 1600;
constexpr int kSceneTall = 900;

// Faint pictures along the edges tell the lesson's theme and leave the middle calm for the game.
constexpr int kNoLesson = -1;

// A decoration that pictures a word of its lesson looks like part of the game (a second kite
// to touch, a spoon to drag), so the builder refuses it.
void refuseLessonWords(const MediaContext& context, int lesson, const std::vector<std::string>& names) {
    // Vocabulary pictures are full resource paths and decorations bare names, so the folder is put
    // in front before comparing. A match stops the picture with an exception instead of leaving
    // the decoration out.
    for (const auto& entry : context.vocabulary.entries()) {
        if (entry.lesson != lesson) {
            continue;
        }
        for (const auto& name : names) {
            if (entry.picture == "Imagens/Palavras/" + name) {
                throw std::invalid_argument("lesson " + std::to_string(lesson) + " background: the decoration \"" +
                                            name + "\" is a word of the lesson");
            }
        }
    }
}

// Puts nine stickers at fixed spots near the edges, with random size and tilt. The names are
// checked before anything is drawn, and the list must not be empty, because the index is taken
// modulo its size.
void edgeStickers(Canvas& c, MediaContext& context, int lesson, const std::vector<std::string>& names,
                  SeededRandom& random, double opacity = 0.55) {
    refuseLessonWords(context, lesson, names);
    const std::vector<cv::Point2f> spots = {{150, 160}, {1770, 170}, {120, 900}, {1800, 910}, {560, 980},
                                            {1360, 990}, {960, 90},  {90, 540},  {1830, 540}};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // The names repeat in order: with four of them, spots 0, 4 and 8 show the first one.
        const auto& name = names[i % names.size()];
        // The picture is fetched at 200 pixels and shown at 120 to 170, so it is scaled down and
        // stays sharp.
        Decor::sticker(c, WordPictures::picture(context, name, 200), spots[i],
                       static_cast<float>(random.between(120, 170)), random.between(-16, 16), opacity);
    }
}

// The gradient fills the whole canvas, so this has to come before any other painting. Clouds keep
// their centres 80 pixels from the sides and in the top 35 percent, down to y = 378 on a
// background and 315 on a scene.
void sky(Canvas& c, SeededRandom& random, Rgba top, Rgba bottom, int clouds) {
    c.verticalGradient(top, bottom);
    for (int i = 0; i < clouds; ++i) {
        Decor::cloud(c,
                     {static_cast<float>(random.between(80, c.width() - 80)),
                      static_cast<float>(random.between(60, c.height() * 0.35))},
                     static_cast<float>(random.between(160, 300)), style::kWhite.withAlpha(215));
    }
}

// The seed depends on the lesson, so changing one lesson's case leaves the other nine pictures as
// they are. The confetti after the switch is shared by the ten lessons and lies over the rest.
Canvas backgroundFor(MediaContext& context, int lesson) {
    Canvas c(kWide, kTall);
    SeededRandom random(static_cast<std::uint64_t>(1000 + lesson));
    switch (lesson) {
    case 1: // letters and first words
        c.verticalGradient({255, 246, 200, 255}, {255, 214, 170, 255});
        Decor::polkaDots(c, {0, 0, kWide, kTall}, 90, 10, style::kWhite.withAlpha(110));
        Decor::hills(c, 940, 70, lighter(style::kGrass, 0.3), random);
        // Pictures, not letters, down the sides: only the game's letters should look draggable.
        for (int i = 0; i < 6; ++i) {
            static constexpr const char* kSides[] = {"star", "balloon", "rainbow", "sun", "blossom", "sparkles"};
            // Three stickers go down each side, at y = 200, 500 and 800. The left ones step
            // inwards through x = 110, 135 and 160, the right ones mirror them at 1810, 1785 and
            // 1760.
            Decor::sticker(c, WordPictures::picture(context, kSides[i], 200),
                           {i < 3 ? 110.0f + i * 25 : 1810.0f - (i - 3) * 25, 200.0f + (i % 3) * 300}, 130,
                           random.between(-12, 12), 0.6);
        }
        break;
    case 2: // home and park
        sky(c, random, {150, 212, 255, 255}, {225, 245, 255, 255}, 5);
        Decor::hills(c, 900, 90, lighter(style::kGrass, 0.15), random);
        Decor::hills(c, 990, 60, style::kGrass, random);
        edgeStickers(c, context, lesson, {"house", "sun", "rainbow", "balloon"}, random);
        break;
    case 3: // family
        c.verticalGradient({255, 228, 236, 255}, {255, 205, 190, 255});
        Decor::stripes(c, {0, 0, kWide, kTall}, 60, style::kWhite.withAlpha(60), true);
        Decor::hills(c, 960, 50, lighter(style::kCoral, 0.45), random);
        edgeStickers(c, context, lesson, {"heart", "house", "balloon", "star"}, random);
        break;
    case 4: // school
        c.verticalGradient({214, 245, 228, 255}, {170, 226, 200, 255});
        Decor::polkaDots(c, {0, 0, kWide, kTall}, 70, 6, style::kWhite.withAlpha(120));
        edgeStickers(c, context, lesson, {"school", "star", "rainbow", "balloon"}, random);
        break;
    case 5: // pets
        sky(c, random, {190, 232, 255, 255}, {236, 250, 220, 255}, 4);
        Decor::hills(c, 930, 80, lighter(style::kGrass, 0.25), random);
        edgeStickers(c, context, lesson, {"blossom", "heart", "rainbow", "star"}, random);
        break;
    case 6: // spelling
        sky(c, random, {120, 190, 255, 255}, {210, 236, 255, 255}, 6);
        // No letters: the game's own letter tiles are the only ones to drag.
        edgeStickers(c, context, lesson, {"star", "rainbow", "balloon", "heart"}, random);
        break;
    case 7: // kitchen and bathroom
        c.verticalGradient({255, 250, 230, 255}, {255, 236, 205, 255});
        // A chequered wall: even rows start at x = 0, odd rows at 80, and tiles of 80 come every
        // 160. The last row starts at y = 720 and reaches 800, so the floor at 760 must be painted
        // afterwards to cut it off.
        for (int y = 0; y < 760; y += 80)
            for (int x = (y / 80) % 2 * 80; x < kWide; x += 160)
                c.roundedRect({static_cast<float>(x), static_cast<float>(y), 80, 80}, 0, style::kWhite.withAlpha(90));
        c.roundedRect({0, 760, kWide, 320}, 0, lighter(style::kWood, 0.35));
        Decor::stripes(c, {0, 760, kWide, 320}, 24, darker(lighter(style::kWood, 0.35), 0.95), false);
        edgeStickers(c, context, lesson, {"teapot", "heart", "blossom", "star"}, random);
        break;
    case 8: // sea and sky
        sky(c, random, {120, 200, 255, 255}, {200, 236, 255, 255}, 5);
        // The three bands start at lower and lower heights, and each is painted over the one
        // before: far water, near water, then sand.
        Decor::waves(c, 560, 18, 260, {110, 190, 240, 255});
        Decor::waves(c, 600, 14, 200, {70, 160, 225, 255}, 1.3f);
        Decor::waves(c, 980, 16, 300, {250, 226, 170, 255});
        edgeStickers(c, context, lesson, {"sun", "rainbow", "star", "balloon"}, random, 0.5);
        break;
    case 9: // fruit and vegetables
        sky(c, random, {200, 240, 255, 255}, {240, 255, 225, 255}, 3);
        Decor::hills(c, 900, 90, lighter(style::kGrass, 0.2), random);
        Decor::hills(c, 1000, 50, style::kGrass, random);
        edgeStickers(c, context, lesson, {"sun", "blossom", "heart", "rainbow"}, random);
        break;
    case 10: // spelling on the board
        c.verticalGradient({74, 120, 110, 255}, {50, 92, 84, 255});
        c.roundedRectOutline({30, 30, kWide - 60, kTall - 60}, 30, 24, style::kWood);
        for (int i = 0; i < 14; ++i) {
            const std::string letter(1, static_cast<char>('A' + random.below(26)));
            // The first seven letters fall between x = 80 and 330 and the other seven between 1590
            // and 1840, the same distance from the right edge, so the middle of the board stays
            // free.
            const cv::Point2f at(static_cast<float>(i < 7 ? random.between(80, 330) : random.between(1590, 1840)),
                                 static_cast<float>(random.between(100, 980)));
            c.drawCentred(context.text.text(letter, 90, style::kWhite.withAlpha(70)), at);
        }
        break;
    default:
        throw std::invalid_argument("no background for lesson " + std::to_string(lesson));
    }
    Decor::confetti(c, {0, 0, kWide, kTall}, 60, 0.35, random);
    return c;
}

// Marks the spots of one scene with a pale disc and a dashed ring. Places and figures get one; in
// lesson 4 the objects do too. The position is optional and is tested before it is read. Callers
// paint this after the furniture, or the furniture would hide the rings.
void ringsAtPlaces(Canvas& c, MediaContext& context, int lesson, const std::string& scene) {
    for (const auto& e : context.vocabulary.entries()) {
        if (e.lesson == lesson && e.scene == scene && e.at && (e.role == "place" || e.role == "figure" ||
                                                               (lesson == 4 && e.role == "object"))) {
            c.circle(*e.at, 104, style::kWhite.withAlpha(90));
            Decor::dashedRing(c, *e.at, 104, 7, style::kWhite.withAlpha(230));
        }
    }
}

// The wall comes first, then the window, then the curtains, which overlap the window frame by 30
// pixels on either side.
Canvas bedroom(SeededRandom& random) {
    Canvas c(kSceneWide, kSceneTall);
    c.verticalGradient({232, 222, 255, 255}, {214, 200, 250, 255});
    Decor::stripes(c, {0, 0, kSceneWide, 640}, 40, style::kWhite.withAlpha(60), true);
    // window with the sky outside and curtains
    c.roundedRect({660, 90, 300, 250}, 20, style::kWhite);
    c.roundedRect({676, 106, 268, 218}, 14, {160, 215, 255, 255});
    Decor::cloud(c, {760, 190}, 120, style::kWhite);
    // The bars cross in the middle of the pane: 676 + 268 / 2 = 810 and 106 + 218 / 2 = 215.
    c.line({810, 106}, {810, 324}, 10, style::kWhite);
    c.line({676, 215}, {944, 215}, 10, style::kWhite);
    c.roundedRect({620, 70, 70, 300}, 30, style::kPink);
    c.roundedRect({930, 70, 70, 300}, 30, style::kPink);
    // floor, rug, small shelf under the book
    c.roundedRect({0, 640, kSceneWide, 260}, 0, style::kWood);
    // The gaps between the boards lean 60 pixels to the left on their way down, which gives the
    // floor some depth.
    for (int x = 0; x < kSceneWide; x += 200) c.line({static_cast<float>(x), 640}, {static_cast<float>(x) - 60, 900}, 4, darker(style::kWood, 0.9));
    c.ellipse({660, 770}, {300, 80}, 0, lighter(style::kCoral, 0.3));
    c.ellipse({660, 770}, {250, 60}, 0, lighter(style::kSun, 0.3));
    c.roundedRect({1130, 650, 220, 120}, 16, darker(style::kWood, 0.8));
    c.roundedRect({1140, 660, 200, 26}, 10, lighter(style::kWood, 0.2));
    // a framed star picture
    c.roundedRect({240, 130, 180, 150}, 12, style::kWood);
    c.roundedRect({254, 144, 152, 122}, 8, style::kSkyLight);
    Decor::star(c, {330, 205}, 44, style::kSun, darker(style::kSun));
    // The area ends at 600, above the floor line at 640, to keep the confetti on the wall.
    Decor::confetti(c, {0, 0, kSceneWide, 600}, 30, 0.25, random);
    return c;
}

// The sun is painted over the sky and before the hills, and the path and flowers lie on the nearer
// hill. The flowers are drawn last, so some may stand on the path.
Canvas park(SeededRandom& random) {
    Canvas c(kSceneWide, kSceneTall);
    sky(c, random, {130, 205, 255, 255}, {220, 244, 255, 255}, 3);
    c.glow({1460, 110}, 200, style::kSun.withAlpha(160));
    c.circle({1460, 110}, 70, style::kSun);
    Decor::hills(c, 560, 80, lighter(style::kGrass, 0.3), random);
    Decor::hills(c, 660, 40, style::kGrass, random);
    // a winding path
    c.polygon({{700, 900}, {900, 900}, {860, 760}, {780, 640}, {740, 640}, {760, 760}}, {240, 220, 180, 255});
    for (int i = 0; i < 40; ++i) {
        const cv::Point2f p(static_cast<float>(random.between(20, kSceneWide - 20)), static_cast<float>(random.between(700, 890)));
        // The index goes up to 7, so kCheerful must hold at least eight colours. The small white
        // disc on top makes the flower's centre.
        c.circle(p, 8, style::kCheerful[static_cast<std::size_t>(random.below(8))]);
        c.circle(p, 3, style::kWhite);
    }
    return c;
}

// Draws both the empty and the finished desk. The part they share uses no random numbers, and the
// sparkles have a generator of their own, so the two pictures match exactly apart from what the
// finished one adds.
Canvas desk(MediaContext& context, bool finished) {
    Canvas c(kSceneWide, kSceneTall);
    c.verticalGradient({206, 236, 220, 255}, {180, 220, 200, 255});
    c.roundedRect({110, 110, 1380, 690}, 40, darker(style::kWood, 0.75));
    c.roundedRect({124, 120, 1352, 660}, 34, style::kWood);
    for (int y = 170; y < 780; y += 70) c.line({140, static_cast<float>(y)}, {1460, static_cast<float>(y) + 10}, 3, darker(style::kWood, 0.92));
    // a sheet of paper, for the feel of a school desk
    c.roundedRect({170, 660, 240, 100}, 8, style::kWhite.withAlpha(230));
    for (int i = 0; i < 3; ++i) c.line({190, 690.0f + i * 22}, {390, 690.0f + i * 22}, 3, style::kSky.withAlpha(150));
    // The finished desk also asks for the rings of "desk", and they are drawn before the objects,
    // so the stickers land on top of them.
    ringsAtPlaces(c, context, 4, "desk");
    if (finished) {
        for (const auto& e : context.vocabulary.entries()) {
            if (e.lesson == 4 && e.role == "object" && e.at)
                Decor::sticker(c, WordPictures::picture(context, WordPictures::nameOf(e.picture)), *e.at, 180, 0);
        }
        SeededRandom random(404);
        for (int i = 0; i < 14; ++i)
            Decor::sparkle(c, {static_cast<float>(random.between(140, 1460)), static_cast<float>(random.between(130, 780))},
                           static_cast<float>(random.between(14, 30)), style::kWhite.withAlpha(230));
    }
    return c;
}

// The table, the cupboard shelf and the drawer are painted at fixed coordinates, while the rings
// at the end come from the vocabulary. Moving a piece of furniture means moving the matching entry
// as well.
Canvas kitchen(MediaContext& context) {
    Canvas c(kSceneWide, kSceneTall);
    c.verticalGradient({255, 248, 225, 255}, {255, 236, 200, 255});
    for (int y = 0; y < 700; y += 70)
        for (int x = (y / 70) % 2 * 70; x < kSceneWide; x += 140)
            c.roundedRect({static_cast<float>(x), static_cast<float>(y), 70, 70}, 0, style::kWhite.withAlpha(120));
    c.roundedRect({0, 760, kSceneWide, 140}, 0, lighter(style::kWood, 0.3));
    // the table the cup goes on
    c.roundedRect({300, 630, 440, 36}, 14, darker(style::kWood, 0.8));
    c.roundedRect({330, 666, 30, 150}, 8, darker(style::kWood, 0.7));
    c.roundedRect({680, 666, 30, 150}, 8, darker(style::kWood, 0.7));
    // The cloth is drawn after the table top and the legs and starts 10 pixels higher, so it lies
    // over the edge of the table.
    c.roundedRect({310, 620, 420, 20}, 10, lighter(style::kCoral, 0.2));
    // the cupboard with an open shelf for the plate
    c.roundedRect({1060, 150, 340, 290}, 18, darker(style::kMint, 0.75));
    c.roundedRect({1076, 166, 308, 258}, 12, lighter(style::kMint, 0.55));
    c.roundedRect({1076, 400, 308, 16}, 6, darker(style::kMint, 0.7));
    // the cabinet with its drawer pulled out for the spoon
    c.roundedRect({1040, 560, 380, 260}, 18, darker(style::kSky, 0.7));
    c.roundedRect({1060, 580, 340, 140}, 12, lighter(style::kSky, 0.5));
    c.roundedRect({1060, 736, 340, 70}, 12, style::kSky);
    c.roundedRect({1190, 760, 80, 16}, 8, style::kWhite);
    ringsAtPlaces(c, context, 7, "kitchen");
    return c;
}

Canvas bathroom(MediaContext& context) {
    Canvas c(kSceneWide, kSceneTall);
    c.verticalGradient({220, 242, 255, 255}, {196, 228, 250, 255});
    // Tiles of 60 with a 2 pixel inset in a step of 64 leave joints of 4 pixels. The last row
    // reaches y = 766 and is cut by the floor painted next from 740.
    for (int y = 0; y < 720; y += 64)
        for (int x = 0; x < kSceneWide; x += 64)
            c.roundedRect({static_cast<float>(x) + 2, static_cast<float>(y) + 2, 60, 60}, 6, style::kWhite.withAlpha(90));
    c.roundedRect({0, 740, kSceneWide, 160}, 0, {170, 206, 232, 255});
    // shelf for the toothbrush, mirror above the sink
    c.roundedRect({260, 400, 320, 24}, 10, style::kWood);
    c.ellipse({520, 200}, {110, 130}, 0, style::kWhite);
    c.ellipse({520, 200}, {94, 114}, 0, {200, 236, 255, 255});
    c.line({480, 150}, {520, 110}, 10, style::kWhite.withAlpha(200));
    // the sink the soap sits on
    c.roundedRect({480, 680, 80, 160}, 14, style::kWhite);
    // The darker ellipse is larger and 10 pixels lower than the white one over it, so a rim of it
    // shows as the thickness of the basin. The bathtub gets its shaded edge the same way.
    c.ellipse({520, 660}, {180, 50}, 0, darker(style::kWhite, 0.9));
    c.ellipse({520, 650}, {170, 44}, 0, style::kWhite);
    c.ellipse({520, 650}, {130, 28}, 0, {210, 236, 250, 255});
    // the bathtub for the sponge
    c.roundedRect({860, 560, 580, 220}, 90, darker(style::kWhite, 0.9));
    c.roundedRect({870, 560, 560, 200}, 86, style::kWhite);
    c.roundedRect({900, 560, 500, 40}, 20, {170, 220, 250, 255});
    // Foam along the rim of the tub: the bubbles repeat in threes, at y = 560, 540 and 520 with
    // radii 22, 17 and 12, so the higher ones are smaller.
    for (int i = 0; i < 9; ++i) c.circle({930.0f + i * 55, 560.0f - (i % 3) * 20}, 22.0f - (i % 3) * 5, style::kWhite.withAlpha(230));
    c.roundedRect({920, 770, 40, 50}, 12, darker(style::kWhite, 0.8));
    c.roundedRect({1340, 770, 40, 50}, 12, darker(style::kWhite, 0.8));
    ringsAtPlaces(c, context, 7, "bathroom");
    return c;
}

// The light shafts come before the sand, which covers their lower ends. The weeds come after it,
// so their roots stand on the sand.
Canvas sea(MediaContext& context, SeededRandom& random) {
    Canvas c(kSceneWide, kSceneTall);
    c.verticalGradient({120, 210, 245, 255}, {30, 100, 180, 255});
    for (int i = 0; i < 5; ++i) {
        const float x = 100.0f + i * 340;
        c.polygon({{x - 200, 0}, {x - 80, 0}, {x + 160, 900}, {x + 20, 900}}, style::kWhite.withAlpha(18));
    }
    Decor::waves(c, 800, 20, 420, {240, 214, 160, 255});
    for (int i = 0; i < 7; ++i) {
        const float x = static_cast<float>(random.between(60, kSceneWide - 60));
        std::vector<cv::Point2f> weed;
        // The points swing 14 pixels left and right by turns while rising from y = 820 to 568,
        // which gives a zigzag stem.
        for (int k = 0; k < 8; ++k) weed.emplace_back(x + ((k % 2) * 2 - 1) * 14.0f, 820.0f - k * 36);
        c.polyline(weed, 16, {60, 170, 110, 255});
    }
    for (int i = 0; i < 30; ++i) {
        const cv::Point2f p(static_cast<float>(random.between(30, kSceneWide - 30)), static_cast<float>(random.between(30, 760)));
        c.ring(p, static_cast<float>(random.between(6, 18)), 3, style::kWhite.withAlpha(150));
    }
    c.ellipse({1450, 820}, {120, 60}, 0, {150, 140, 150, 255});
    c.ellipse({200, 840}, {90, 40}, 0, {170, 160, 170, 255});
    ringsAtPlaces(c, context, 8, "sea");
    return c;
}

// The sky gradient has to come first, and the hills after the rainbow, so that they cover its
// feet.
Canvas skyScene(MediaContext& context, SeededRandom& random) {
    Canvas c(kSceneWide, kSceneTall);
    sky(c, random, {110, 190, 255, 255}, {225, 245, 255, 255}, 5);
    const Rgba rainbow[] = {style::kCoral, style::kOrange, style::kSun, style::kMint, style::kSky, style::kLilac};
    for (int i = 0; i < 6; ++i) {
        std::vector<cv::Point2f> arc;
        for (int k = 0; k <= 60; ++k) {
            // The angle runs from pi to 2 pi; y points down, so the negative sine lifts the arc
            // above its centre at (800, 900). For the outer band, k = 0 gives (280, 900), k = 30
            // the top at (800, 380) and k = 60 (1320, 900).
            const double a = 3.14159 + 3.14159 * k / 60;
            // The radius shrinks by 26, the same as the line width, so the translucent bands meet
            // without overlapping; an overlap would show as a stronger stripe.
            const double r = 520 - i * 26;
            arc.emplace_back(static_cast<float>(800 + r * std::cos(a)), static_cast<float>(900 + r * std::sin(a)));
        }
        c.polyline(arc, 26, rainbow[i].withAlpha(140));
    }
    c.circle({120, 110}, 70, style::kSun);
    Decor::hills(c, 860, 50, lighter(style::kGrass, 0.2), random);
    ringsAtPlaces(c, context, 8, "sky");
    return c;
}

} // namespace

Canvas ScenePainter::lessonBackground(MediaContext& context, int lesson) { return backgroundFor(context, lesson); }

// Three rows of hills go from far to near, lower and greener each time, and the confetti area ends
// at y = 700, above them.
Canvas ScenePainter::bookBackground(MediaContext& context) {
    Canvas c(kWide, kTall);
    SeededRandom random(76);
    sky(c, random, {120, 196, 255, 255}, {236, 248, 255, 255}, 7);
    Decor::hills(c, 860, 110, lighter(style::kGrass, 0.35), random);
    Decor::hills(c, 960, 80, lighter(style::kGrass, 0.1), random);
    Decor::hills(c, 1040, 50, style::kGrass, random);
    Decor::confetti(c, {0, 0, kWide, 700}, 90, 0.45, random);
    // With kNoLesson the word check finds no entry to compare, provided that no entry uses lesson
    // -1, so these decorations may picture words from any lesson.
    edgeStickers(c, context, kNoLesson, {"star", "rainbow", "books", "balloon", "sun", "rocket"}, random, 0.5);
    return c;
}

Canvas ScenePainter::scene(MediaContext& context, int lesson, const std::string& name) {
    // The seed mixes the lesson with the length of the name, so "park" in lesson 2 gets 204.
    // Moving a scene to another lesson or giving it a name of another length changes its random
    // details. The desk, kitchen and bathroom do not use this generator.
    SeededRandom random(static_cast<std::uint64_t>(lesson * 100 + static_cast<int>(name.size())));
    if (name == "bedroom") return bedroom(random);
    if (name == "park") return park(random);
    if (name == "desk") return desk(context, false);
    if (name == "desk_done") return desk(context, true);
    if (name == "kitchen") return kitchen(context);
    if (name == "bathroom") return bathroom(context);
    if (name == "sea") return sea(context, random);
    if (name == "sky") return skyScene(context, random);
    throw std::invalid_argument("no scene picture named '" + name + "'");
}

// The steps hold context by reference, so it must still exist when they run. The book number is
// read here, while the pictures are painted inside the steps.
void ScenePainter::addTo(MediaPlan& plan, MediaContext& context) {
    const std::string book = std::to_string(context.vocabulary.book());
    plan.add("resources/Imagens/BGDidatico_" + book + ".png",
             [&context](const std::filesystem::path& file) { bookBackground(context).savePng(file); });
    for (int lesson = 1; lesson <= 10; ++lesson) {
        plan.add("resources/Didaticos/Livro_" + book + "/Lesson " + std::to_string(lesson) + "/Imagens/background.png",
                 [&context, lesson](const std::filesystem::path& file) { lessonBackground(context, lesson).savePng(file); });
    }
    for (const auto& e : context.vocabulary.entries()) {
        if (e.role != "scene") continue;
        // Keeps what follows the last slash, so a path ending in "/desk_done" gives "desk_done".
        // Without a slash, rfind returns npos, npos + 1 wraps to 0 and the whole text is kept.
        const std::string name = e.picture.substr(e.picture.rfind('/') + 1);
        const int lesson = e.lesson;
        // The lesson and the name are copied into the step, so it does not depend on the loop's
        // entry. A name that ScenePainter::scene does not know throws when the step runs, not
        // while the plan is being built.
        plan.add("resources/" + e.picture + ".png", [&context, lesson, name](const std::filesystem::path& file) {
            scene(context, lesson, name).savePng(file);
        });
    }
}

} // namespace lumora::media
