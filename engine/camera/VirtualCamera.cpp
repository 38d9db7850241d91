/*
 * Draws what a camera would see of a table with stickers, an optional page and a hand, and reports
 * the page's corners in the frame. The constructor prepares the textures; frame() gets a pose for
 * the time from scriptedPose(), and render() turns it into a homography with planeToFrame(),
 * paints the layers and lets spoil() add blur, light and noise. Positions are metres on the table
 * plane, with the page centred on the origin. Random choices come from the seed, and the noise
 * also from the time, so equal settings and times give equal frames.
 */
#include "engine/camera/VirtualCamera.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <cmath>
#include <numbers>

namespace lumora {
namespace {
constexpr double tableSize = 1.6;  // metres of table texture, square
constexpr int tablePixels = 1600;
constexpr double noiseScale = 16; // the noise is drawn at this sigma and scaled down to the look's
constexpr double degrees = std::numbers::pi / 180.0;

double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

cv::Vec3d normalized(const cv::Vec3d& v) { return v / cv::norm(v); }

// Picture pixels (origin top-left) -> table metres, for a picture `width` metres wide centred on `centre`.
cv::Matx33d pictureToPlane(cv::Size picture, double width, cv::Point2d centre, double angle) {
    const double s = width / picture.width;
    const double c = std::cos(angle * degrees) * s;
    const double n = std::sin(angle * degrees) * s;
    const double hx = picture.width * 0.5;
    const double hy = picture.height * 0.5;
    // The last column moves the picture's middle onto `centre`: 1000 pixels over 0.2 m at angle 0
    // puts pixel x = 0 at centre.x - 0.1.
    return {c, -n, centre.x - c * hx + n * hy, n, c, centre.y - n * hx - c * hy, 0, 0, 1};
}

// The full-size picture followed by ever smaller halves, at most `count` in all. Halving stops at
// a width of 32 or less, so a 100 pixel wide picture gives 100, 50 and 25.
std::vector<cv::Mat> halvings(const cv::Mat& picture, int count) {
    std::vector<cv::Mat> levels{picture};
    for (int i = 1; i < count && levels.back().cols > 32; ++i) {
        cv::Mat next;
        cv::pyrDown(levels.back(), next);
        levels.push_back(next);
    }
    return levels;
}

cv::Mat asBgr(const cv::Mat& picture) {
    if (picture.channels() == 4) {
        cv::Mat bgr;
        cv::cvtColor(picture, bgr, cv::COLOR_BGRA2BGR);
        return bgr;
    }
    return picture.clone();
}

// Wood-like grain: stretched noise in a few octaves over a warm base colour.
cv::Mat makeTable(cv::RNG& rng) {
    cv::Mat grain(tablePixels, tablePixels, CV_32F, cv::Scalar(0));
    for (int octave = 0; octave < 4; ++octave) {
        // Far fewer rows than columns, so scaling up to a square stretches each noise cell: about
        // 267 pixels tall by 40 wide in the first octave.
        const int rows = 6 << octave;
        const int cols = 40 << octave;
        cv::Mat coarse(rows, cols, CV_32F);
        rng.fill(coarse, cv::RNG::UNIFORM, -1.0, 1.0);
        cv::Mat up;
        cv::resize(coarse, up, grain.size(), 0, 0, cv::INTER_CUBIC);
        grain += up * (1.0 / (1 << octave));
    }
    cv::Mat fine(tablePixels, tablePixels, CV_32F);
    rng.fill(fine, cv::RNG::NORMAL, 0.0, 0.15);
    cv::GaussianBlur(fine, fine, cv::Size(0, 0), 1.2);
    grain += fine;
    cv::Mat table(grain.size(), CV_8UC3);
    for (int y = 0; y < table.rows; ++y) {
        const float* g = grain.ptr<float>(y);
        auto* out = table.ptr<cv::Vec3b>(y);
        for (int x = 0; x < table.cols; ++x) {
            const double v = 0.75 + 0.18 * std::sin(g[x] * 9.0) + 0.08 * g[x];
            out[x] = cv::Vec3b(cv::saturate_cast<uchar>(70 * v), cv::saturate_cast<uchar>(110 * v),
                               cv::saturate_cast<uchar>(150 * v));
        }
    }
    return table;
}

// The table and the noise field take a while to draw and depend only on the seed and the frame
// size; cameras share them (read only).
struct Grounds {
    cv::Mat table;
    cv::Mat noise;
};

// Draws the textures on the first request for a key and hands out the same ones afterwards. The
// lock is held while drawing, so a second thread waits instead of drawing again. The reference
// stays valid because std::map does not move its entries and none are removed.
const Grounds& groundsFor(std::uint64_t seed, cv::Size frame) {
    static std::mutex mutex;
    static std::map<std::tuple<std::uint64_t, int, int>, Grounds> drawn;
    const std::lock_guard lock(mutex);
    auto [it, isNew] = drawn.try_emplace({seed, frame.width, frame.height});
    if (isNew) {
        cv::RNG rng(seed ^ 0x5DEECE66DULL);
        // The table is drawn before the noise from the same generator, so it depends on the seed
        // alone and not on the frame size.
        it->second.table = makeTable(rng);
        it->second.noise.create(frame.height * 2, frame.width * 2, CV_16SC3);
        rng.fill(it->second.noise, cv::RNG::NORMAL, 0.0, noiseScale);
    }
    return it->second;
}

// Maps the picture's corners through h, in the order top-left, top-right, bottom-right,
// bottom-left that drawHand() relies on.
std::array<cv::Point2f, 4> project(const cv::Matx33d& h, cv::Size picture) {
    const std::array<cv::Point2d, 4> corners{cv::Point2d(0, 0), cv::Point2d(picture.width, 0),
                                             cv::Point2d(picture.width, picture.height),
                                             cv::Point2d(0, picture.height)};
    std::array<cv::Point2f, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Vec3d p = h * cv::Vec3d(corners[i].x, corners[i].y, 1);
        out[i] = cv::Point2f(static_cast<float>(p[0] / p[2]), static_cast<float>(p[1] / p[2]));
    }
    return out;
}

double shareInView(const std::array<cv::Point2f, 4>& quad, cv::Size frame) {
    const std::vector<cv::Point2f> poly(quad.begin(), quad.end());
    const double area = std::abs(cv::contourArea(poly));
    if (area < 1) {
        return 0;
    }
    const std::vector<cv::Point2f> rect{{0, 0},
                                        {static_cast<float>(frame.width), 0},
                                        {static_cast<float>(frame.width), static_cast<float>(frame.height)},
                                        {0, static_cast<float>(frame.height)}};
    std::vector<cv::Point2f> inside;
    // The last argument makes a page lying wholly inside the frame count as an overlap.
    const double overlap = cv::intersectConvexConvex(poly, rect, inside, true);
    return std::clamp(overlap / area, 0.0, 1.0);
}

// The part of the frame beyond the table's horizon (line . p <= 0) is a plain wall.
void paintBeyondHorizon(cv::Mat& frame, const cv::Vec3d& line) {
    const std::array<cv::Point2d, 4> rect{cv::Point2d(0, 0), cv::Point2d(frame.cols, 0),
                                          cv::Point2d(frame.cols, frame.rows), cv::Point2d(0, frame.rows)};
    std::vector<cv::Point> clipped;
    auto side = [&](cv::Point2d p) { return line[0] * p.x + line[1] * p.y + line[2]; };
    // Walks the frame's edges, keeping corners on the wall side and adding a point where an edge
    // crosses the horizon. With sides -1 and 3 the cut lies 1/4 of the way along.
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2d a = rect[i];
        const cv::Point2d b = rect[(i + 1) % 4];
        const double sa = side(a);
        const double sb = side(b);
        if (sa <= 0) {
            clipped.emplace_back(cvRound(a.x), cvRound(a.y));
        }
        if ((sa <= 0) != (sb <= 0)) {
            const cv::Point2d cut = a + (b - a) * (sa / (sa - sb));
            clipped.emplace_back(cvRound(cut.x), cvRound(cut.y));
        }
    }
    if (clipped.size() >= 3) {
        cv::fillConvexPoly(frame, clipped, cv::Scalar(170, 180, 190), cv::LINE_AA);
    }
}
} // namespace

VirtualCamera::VirtualCamera(const cv::Mat& page, VirtualCameraSettings settings)
    : settings_(std::move(settings)),
      intrinsics_(Intrinsics::fromVerticalFov(settings_.frameSize, settings_.verticalFov)) {
    // Must come before the stickers, whose placing uses pageHeight(), and that reads pageLevels_.
    if (!page.empty()) {
        pageLevels_ = halvings(asBgr(page), 6);
    }
    cv::RNG rng(settings_.seed);
    const Grounds& grounds = groundsFor(settings_.seed, settings_.frameSize);
    table_ = grounds.table;
    noise_ = grounds.noise;
    const double pageHalfW = settings_.pageWidth * 0.5;
    const double pageHalfH = pageHeight() * 0.5;
    for (int i = 0; i < settings_.stickers && !settings_.stickerSources.empty(); ++i) {
        const cv::Mat source = asBgr(settings_.stickerSources[static_cast<std::size_t>(i) % settings_.stickerSources.size()]);
        const int side = static_cast<int>(source.cols * rng.uniform(0.18, 0.34));
        const cv::Rect cut(rng.uniform(0, source.cols - side), rng.uniform(0, source.rows - side), side, side);
        // The width keeps the scale the source would have if printed pageWidth wide: 250 of 1000
        // pixels with a 0.2 m page gives 0.05 m.
        Sticker sticker{source(cut).clone(), {}, rng.uniform(-40.0, 40.0),
                        settings_.pageWidth * side / source.cols};
        // Beside the page, never on it, so the page itself stays whole.
        do {
            // Tries again while the centre is too close on both axes. The margin is a full sticker
            // width, more than the half diagonal (0.71 of it) that a turned square reaches. The
            // loop needs room beside the page within 0.4 m of the origin.
            sticker.centre = {rng.uniform(-0.4, 0.4), rng.uniform(-0.4, 0.4)};
        } while (!pageLevels_.empty() && std::abs(sticker.centre.x) < pageHalfW + sticker.width &&
                 std::abs(sticker.centre.y) < pageHalfH + sticker.width);
        stickerLevels_.push_back(halvings(sticker.picture, 4));
        stickers_.push_back(std::move(sticker));
    }
}

// Follows the picture's proportions; without a picture it assumes an A-series sheet, so 0.21 m
// wide gives 0.297 m.
double VirtualCamera::pageHeight() const {
    if (pageLevels_.empty()) {
        return settings_.pageWidth * std::numbers::sqrt2;
    }
    return settings_.pageWidth * pageLevels_[0].rows / pageLevels_[0].cols;
}

CameraPose VirtualCamera::scriptedPose(double time, bool* pageShown) const {
    CameraPose pose = settings_.pose;
    *pageShown = !pageLevels_.empty();
    switch (settings_.script) {
    case CameraScript::Slide: {
        // 6 s: in from the left (1 s), rest (2 s), out to the right (1 s), away (2 s).
        const double t = std::fmod(time, 6.0);
        const double away = 0.5;
        // x moves the camera's aim, so the page appears to go the other way: +0.5 shifts it left.
        // At t = 0.5 x is 0.25, and at t = 3.5 it is -0.25.
        const double x = t < 1 ? away * (1 - smoothstep(t)) : t < 3 ? 0 : t < 4 ? -away * smoothstep(t - 3) : -away;
        pose.offset.x += x;
        break;
    }
    case CameraScript::Orbit:
        pose.azimuth += 360.0 * time / 8.0;
        pose.tilt = std::clamp(pose.tilt + 15.0 * std::sin(2 * std::numbers::pi * time / 5.0), 0.0, 60.0);
        break;
    case CameraScript::PageFree:
        *pageShown = false;
        pose.offset += cv::Point2d(0.2 * std::cos(time * 0.7), 0.2 * std::sin(time * 0.5));
        break;
    case CameraScript::Still:
    case CameraScript::Covered:
    case CameraScript::NoCamera:
        break;
    }
    return pose;
}

VirtualFrame VirtualCamera::frame(double time) const {
    if (settings_.script == CameraScript::NoCamera) {
        return {};
    }
    bool pageShown = false;
    const CameraPose pose = scriptedPose(time, &pageShown);
    VirtualFrame out = render(pose, settings_.look, time, settings_.script == CameraScript::Covered);
    if (!pageShown) {
        out.corners.reset();
        out.pageInView = 0;
    }
    return out;
}

// Homography from table metres to frame pixels. The table is the plane z = 0 with x right, y down
// and z into the table, so the camera sits at negative z. Tilt 0 looks straight down; distance
// 0.5, tilt 60 and azimuth 90 put the camera at (0, 0.433, -0.25) from the target, leaning towards
// the page's bottom edge.
cv::Matx33d VirtualCamera::planeToFrame(const CameraPose& pose) const {
    const cv::Vec3d target(pose.offset.x, pose.offset.y, 0);
    const double tilt = pose.tilt * degrees;
    const double azimuth = pose.azimuth * degrees;
    const cv::Vec3d position = target + pose.distance * cv::Vec3d(std::sin(tilt) * std::cos(azimuth),
                                                                  std::sin(tilt) * std::sin(azimuth), -std::cos(tilt));
    const cv::Vec3d forward = normalized(target - position);
    const cv::Vec3d down(0, 1, 0);
    // The table's y axis made perpendicular to the view. Nothing is left of it when the view runs
    // along y, so a tilt of 90 at azimuth 90 cannot be used.
    const cv::Vec3d y0 = normalized(down - down.dot(forward) * forward);
    const cv::Vec3d x0 = y0.cross(forward);
    const double roll = pose.roll * degrees;
    const cv::Vec3d x = std::cos(roll) * x0 + std::sin(roll) * y0;
    const cv::Vec3d y = -std::sin(roll) * x0 + std::cos(roll) * y0;
    const cv::Matx33d r(x[0], x[1], x[2], y[0], y[1], y[2], forward[0], forward[1], forward[2]);
    const cv::Vec3d t = -(r * position);
    // Table points have z = 0, so the third rotation column drops out. The third coordinate of a
    // mapped point is its depth in metres.
    const cv::Matx33d extrinsic(r(0, 0), r(0, 1), t[0], r(1, 0), r(1, 1), t[1], r(2, 0), r(2, 1), t[2]);
    return intrinsics_.matrix() * extrinsic;
}

// Paints back to front: table, stickers, page, hand. The corners are the plain projection,
// untouched by spoil(), and may lie outside the frame; pageInView does not subtract what the hand
// covers.
VirtualFrame VirtualCamera::render(const CameraPose& pose, const CameraLook& look, double time, bool hand) const {
    VirtualFrame out;
    out.pose = pose;
    out.image.create(settings_.frameSize, CV_8UC3);
    const cv::Matx33d toFrame = planeToFrame(pose);
    drawTable(out.image, toFrame);
    for (std::size_t i = 0; i < stickers_.size(); ++i) {
        const Sticker& s = stickers_[i];
        drawPicture(out.image, stickerLevels_[i], pictureToPlane(s.picture.size(), s.width, s.centre, s.angle), toFrame);
    }
    if (!pageLevels_.empty()) {
        const cv::Matx33d page = pictureToPlane(pageLevels_[0].size(), settings_.pageWidth, {0, 0}, 0);
        drawPicture(out.image, pageLevels_, page, toFrame);
        const auto corners = project(toFrame * page, pageLevels_[0].size());
        out.corners = corners;
        out.pageInView = shareInView(corners, settings_.frameSize);
        if (hand) {
            drawHand(out.image, corners);
        }
    }
    spoil(out.image, look, time);
    return out;
}

void VirtualCamera::drawTable(cv::Mat& frame, const cv::Matx33d& toFrame) const {
    const double s = tableSize / tablePixels;
    const cv::Matx33d tableToPlane(s, 0, -tableSize * 0.5, 0, s, -tableSize * 0.5, 0, 0, 1);
    cv::warpPerspective(table_, frame, toFrame * tableToPlane, frame.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT101);
    // The third row of the inverse gives 1 / depth for a frame pixel: positive on the table, zero
    // at the horizon and negative beyond it, where the warp would show a false table.
    const cv::Matx33d toPlane = toFrame.inv();
    paintBeyondHorizon(frame, cv::Vec3d(toPlane(2, 0), toPlane(2, 1), toPlane(2, 2)));
}

void VirtualCamera::drawPicture(cv::Mat& frame, const std::vector<cv::Mat>& levels, const cv::Matx33d& pictureToPlane,
                                const cv::Matx33d& toFrame) const {
    const cv::Matx33d toFrameFull = toFrame * pictureToPlane;
    const auto quad = project(toFrameFull, levels[0].size());
    const double area = std::abs(cv::contourArea(std::vector<cv::Point2f>(quad.begin(), quad.end())));
    // Frame pixels per picture pixel, averaged over the quad. Bilinear sampling would alias on a
    // strongly shrunk picture, so a halved level is used: scale 0.25 gives 0.5 and 1.0, both below
    // 1.2, and then 2.0, which stops at level 2.
    const double scale = std::sqrt(area / levels[0].size().area());
    std::size_t level = 0;
    while (level + 1 < levels.size() && scale * (1 << (level + 1)) < 1.2) {
        ++level;
    }
    const double up = 1 << level;
    const cv::Matx33d fromLevel(up, 0, 0, 0, up, 0, 0, 0, 1);
    // The transparent border leaves frame pixels outside the picture as they were, which lets the
    // layers stack.
    cv::warpPerspective(levels[level], frame, toFrameFull * fromLevel, frame.size(), cv::INTER_LINEAR,
                        cv::BORDER_TRANSPARENT);
}

void VirtualCamera::drawHand(cv::Mat& frame, const std::array<cv::Point2f, 4>& c) const {
    // A palm over the page's bottom-right quarter, the arm leaving past that corner.
    auto on = [&](double u, double v) {
        const cv::Point2f top = c[0] + (c[1] - c[0]) * static_cast<float>(u);
        const cv::Point2f bottom = c[3] + (c[2] - c[3]) * static_cast<float>(u);
        return top + (bottom - top) * static_cast<float>(v);
    };
    std::vector<cv::Point> palm;
    // A quarter circle round the bottom-right corner, from (0.5, 1) through (0.65, 0.65) to (1,
    // 0.5) in page units; the points after it close the shape outside the page.
    for (int i = 0; i <= 16; ++i) {
        const double a = std::numbers::pi * (1.0 + 0.5 * i / 16.0);
        const cv::Point2f p = on(1.0 + 0.5 * std::cos(a), 1.0 + 0.5 * std::sin(a));
        palm.emplace_back(cvRound(p.x), cvRound(p.y));
    }
    for (const cv::Point2f p : {on(1.6, 0.9), on(1.6, 1.6), on(0.9, 1.6)}) {
        palm.emplace_back(cvRound(p.x), cvRound(p.y));
    }
    cv::fillPoly(frame, std::vector<std::vector<cv::Point>>{palm}, cv::Scalar(120, 150, 205), cv::LINE_AA);
}

// Follows the order in a real camera: optics and movement blur the scene, then light scales it,
// and noise comes last so that it stays sharp.
void VirtualCamera::spoil(cv::Mat& frame, const CameraLook& look, double time) const {
    if (look.blur > 0) {
        cv::GaussianBlur(frame, frame, cv::Size(0, 0), look.blur);
    }
    if (look.motionBlur >= 1) {
        const int length = static_cast<int>(std::lround(look.motionBlur));
        // Dividing by the length keeps the brightness: 5 pixels weigh 0.2 each.
        const cv::Mat kernel = cv::Mat::ones(1, length, CV_32F) / static_cast<float>(length);
        cv::filter2D(frame, frame, -1, kernel);
    }
    cv::Mat noisy;
    // Signed 16-bit values keep what 8 bits would clip: 200 at light 1.5 is 300, and noise of -60
    // brings it to 240 instead of 195.
    frame.convertTo(noisy, CV_16SC3, look.light);
    if (look.noise > 0) {
        // A window of the pre-drawn noise at a place picked from the time: fresh noise every frame,
        // the same for the same time.
        cv::RNG rng(settings_.seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(std::llround(time * 1000.0)));
        const cv::Rect window(rng.uniform(0, noise_.cols - frame.cols + 1), rng.uniform(0, noise_.rows - frame.rows + 1),
                              frame.cols, frame.rows);
        // The field has sigma 16, so a look of 4 scales it by 0.25.
        cv::scaleAdd(noise_(window), look.noise / noiseScale, noisy, noisy);
    }
    noisy.convertTo(frame, CV_8UC3);
}

// Lists the poses that show the whole page at least 4 pixels inside the frame. The probe takes
// just the size and vertical angle from `intrinsics`, so the poses assume square pixels and a
// centred principal point. Each distance has 3 candidates looking straight down and 18 tilted
// ones, 105 in all before the check.
std::vector<CameraPose> VirtualCamera::poseGrid(const Intrinsics& intrinsics, double pageWidth, double pageHeight) {
    VirtualCameraSettings probe;
    probe.frameSize = intrinsics.size;
    probe.verticalFov = intrinsics.verticalFov();
    probe.pageWidth = pageWidth;
    const cv::Mat blank(static_cast<int>(std::lround(1000 * pageHeight / pageWidth)), 1000, CV_8UC3, cv::Scalar::all(128));
    const VirtualCamera camera(blank, probe);
    std::vector<CameraPose> grid;
    for (const double distance : {0.25, 0.35, 0.5, 0.65, 0.8}) {
        for (const double tilt : {0.0, 20.0, 40.0, 60.0}) {
            for (const double roll : {0.0, 30.0, 90.0}) {
                for (const double azimuth : {90.0, 0.0}) {
                    if (tilt == 0 && azimuth != 90) {
                        continue; // looking straight down, the azimuth changes nothing
                    }
                    const CameraPose pose{distance, tilt, azimuth, roll, {0, 0}};
                    const auto corners = project(camera.planeToFrame(pose) *
                                                     pictureToPlane(blank.size(), pageWidth, {0, 0}, 0),
                                                 blank.size());
                    const cv::Rect2f inner(4, 4, static_cast<float>(intrinsics.size.width - 8),
                                               static_cast<float>(intrinsics.size.height - 8));
                    if (std::all_of(corners.begin(), corners.end(), [&](cv::Point2f p) { return inner.contains(p); })) {
                        grid.push_back(pose);
                    }
                }
            }
        }
    }
    return grid;
}

} // namespace lumora
