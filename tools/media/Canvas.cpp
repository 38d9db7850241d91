/*
 * Draws shapes and combines pictures on a BGRA pixel matrix. Outlined shapes become points, are
 * rasterised by OpenCV into an 8-bit coverage mask no larger than needed, and reach the pixels
 * through paintMask, while draw lays another canvas on top; both mix colours in blendPixel.
 * Scaling and rotating go through premultiplied floats, back to straight alpha and into a new
 * canvas. Drawing changes the canvas in place, so the order of calls is the stacking order.
 */
#include "tools/media/Canvas.h"

#include <SDL2/SDL.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace lumora::media {

namespace {

// OpenCV takes the points as integers in sixteenths of a pixel, so shapes can sit between pixels:
// 2.5 becomes 40. fillPoly and polylines must get the same bit count as their shift.
constexpr int kSubPixelBits = 4;
constexpr float kSubPixelScale = 1 << kSubPixelBits;

cv::Point fixedPoint(cv::Point2f p) {
    return {static_cast<int>(std::lround(p.x * kSubPixelScale)), static_cast<int>(std::lround(p.y * kSubPixelScale))};
}

// Source-over for one straight-alpha pixel; weight is the source's effective opacity in [0, 1].
void blendPixel(std::uint8_t* dst, float srcB, float srcG, float srcR, float weight) {
    if (weight <= 0.0f) return;
    const float dstA = dst[3] / 255.0f;
    // Over an opaque pixel this is a plain mix: 200 at weight 0.5 over 100 gives 150. Over a
    // transparent one keep is 0, so the source colour comes through unchanged. The early return
    // keeps outA above 0 for the divisions.
    const float outA = weight + dstA * (1.0f - weight);
    const float keep = dstA * (1.0f - weight);
    dst[0] = static_cast<std::uint8_t>(std::lround((srcB * weight + dst[0] * keep) / outA));
    dst[1] = static_cast<std::uint8_t>(std::lround((srcG * weight + dst[1] * keep) / outA));
    dst[2] = static_cast<std::uint8_t>(std::lround((srcR * weight + dst[2] * keep) / outA));
    dst[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
}

// Scales to 0..1 floats and multiplies colour by alpha, the form in which neighbouring pixels can
// be averaged. straightened is the way back.
cv::Mat premultiplied(const cv::Mat& bgra) {
    cv::Mat f;
    bgra.convertTo(f, CV_32FC4, 1.0 / 255.0);
    f.forEach<cv::Vec4f>([](cv::Vec4f& p, const int*) {
        p[0] *= p[3];
        p[1] *= p[3];
        p[2] *= p[3];
    });
    return f;
}

cv::Mat straightened(const cv::Mat& premul) {
    cv::Mat out(premul.size(), CV_8UC4);
    for (int y = 0; y < premul.rows; ++y) {
        const auto* src = premul.ptr<cv::Vec4f>(y);
        auto* dst = out.ptr<cv::Vec4b>(y);
        for (int x = 0; x < premul.cols; ++x) {
            // Cubic resampling can overshoot, so alpha is held to 0..1 and colour to at most
            // alpha, which keeps the quotient within 1. Colour 0.25 at alpha 0.5 gives 0.5, stored
            // as 128. Alpha 0 gives black.
            const float a = std::clamp(src[x][3], 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) {
                const float v = a > 0.0f ? std::clamp(src[x][c], 0.0f, a) / a : 0.0f;
                dst[x][c] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
            }
            dst[x][3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return out;
}

} // namespace

// Takes about one point per pixel of the longer half axis, within 24..360: 5 gives 24 points, 100
// gives 100. With y pointing down, a positive angle turns clockwise. The first point is not
// repeated, so a stroke has to be closed, as ring does.
std::vector<cv::Point2f> ellipsePoints(cv::Point2f centre, cv::Size2f halfAxes, float angleDegrees) {
    const int steps = std::clamp(static_cast<int>(std::max(halfAxes.width, halfAxes.height)), 24, 360);
    const double turn = angleDegrees * std::numbers::pi / 180.0;
    std::vector<cv::Point2f> points;
    points.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const double t = 2.0 * std::numbers::pi * i / steps;
        const double x = halfAxes.width * std::cos(t);
        const double y = halfAxes.height * std::sin(t);
        points.emplace_back(static_cast<float>(centre.x + x * std::cos(turn) - y * std::sin(turn)),
                            static_cast<float>(centre.y + x * std::sin(turn) + y * std::cos(turn)));
    }
    return points;
}

std::vector<cv::Point2f> roundedRectPoints(cv::Rect2f box, float radius) {
    // Beyond half the shorter side the corner arcs would cross, so a 100 by 40 box takes at most
    // 20.
    radius = std::clamp(radius, 0.0f, std::min(box.width, box.height) / 2.0f);
    const cv::Point2f corners[4] = {{box.x + box.width - radius, box.y + radius},
                                    {box.x + box.width - radius, box.y + box.height - radius},
                                    {box.x + radius, box.y + box.height - radius},
                                    {box.x + radius, box.y + radius}};
    // Radius 40 gives 20 steps, so 21 points per corner and 84 in all. The straight sides arise
    // where one corner's last point joins the next corner's first, so the corners must stay in
    // clockwise order.
    const int stepsPerCorner = std::clamp(static_cast<int>(radius / 2.0f), 4, 48);
    std::vector<cv::Point2f> points;
    for (int corner = 0; corner < 4; ++corner) {
        const double start = (-90.0 + 90.0 * corner) * std::numbers::pi / 180.0;
        for (int i = 0; i <= stepsPerCorner; ++i) {
            const double t = start + (std::numbers::pi / 2.0) * i / stepsPerCorner;
            points.emplace_back(static_cast<float>(corners[corner].x + radius * std::cos(t)),
                                static_cast<float>(corners[corner].y + radius * std::sin(t)));
        }
    }
    return points;
}

Canvas::Canvas(int width, int height, Rgba fill) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("canvas size must be positive");
    pixels_ = cv::Mat(height, width, CV_8UC4, cv::Scalar(fill.b, fill.g, fill.r, fill.a));
}

// Takes the matrix without copying its pixels, which cv::Mat shares by reference count. Data that
// belongs to something else has to be cloned first, as fromSurface and cropped do.
Canvas::Canvas(cv::Mat pixels) : pixels_(std::move(pixels)) {}

Canvas Canvas::fromSurface(const SDL_Surface& surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface), SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) throw std::runtime_error(std::string("cannot convert surface: ") + SDL_GetError());
    // ARGB8888 on a little-endian machine is B, G, R, A in memory, which is OpenCV's BGRA.
    cv::Mat view(argb->h, argb->w, CV_8UC4, argb->pixels, static_cast<std::size_t>(argb->pitch));
    // view borrows the surface's memory, so the pixels are cloned before SDL_FreeSurface releases
    // it.
    Canvas canvas(view.clone());
    SDL_FreeSurface(argb);
    return canvas;
}

Canvas Canvas::load(const std::filesystem::path& file) {
    cv::Mat read = cv::imread(file.string(), cv::IMREAD_UNCHANGED);
    if (read.empty()) throw std::runtime_error("cannot read picture " + file.string());
    if (read.channels() == 3) cv::cvtColor(read, read, cv::COLOR_BGR2BGRA);
    if (read.channels() == 1) cv::cvtColor(read, read, cv::COLOR_GRAY2BGRA);
    return Canvas(read);
}

void Canvas::fill(Rgba colour) { pixels_.setTo(cv::Scalar(colour.b, colour.g, colour.r, colour.a)); }

// Overwrites the rows like fill, without blending. The mix factor runs from 0 in the first row to
// 1 in the last: with 5 rows, row 1 gets 0.25. A single row takes 0, which avoids dividing by
// zero.
void Canvas::verticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < height(); ++y) {
        const Rgba c = top.mix(bottom, height() == 1 ? 0.0 : static_cast<double>(y) / (height() - 1));
        pixels_.row(y).setTo(cv::Scalar(c.b, c.g, c.r, c.a));
    }
}

// Gives the whole-pixel area a drawing can touch, with 2 spare pixels per side for antialiased
// edges, cut to the canvas. A box from 10.3 to 15.5 covers columns 8 to 17. Callers stop when the
// result is empty.
cv::Rect Canvas::clip(cv::Rect2f box) const {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 2);
    const int x1 = std::min(width(), static_cast<int>(std::ceil(box.x + box.width)) + 2);
    const int y1 = std::min(height(), static_cast<int>(std::ceil(box.y + box.height)) + 2);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// A single fillPoly call fills all outlines by the even-odd rule, so an outline inside another
// cuts a hole. Points are shifted by the corner of area because the mask starts there; paintMask
// gets the same corner to put them back.
void Canvas::fillPolygons(const std::vector<std::vector<cv::Point2f>>& outlines, Rgba colour) {
    std::vector<cv::Point2f> all;
    for (const auto& outline : outlines) all.insert(all.end(), outline.begin(), outline.end());
    if (all.size() < 3) return;
    const cv::Rect area = clip(cv::boundingRect(all));
    if (area.empty()) return;
    cv::Mat mask = cv::Mat::zeros(area.size(), CV_8UC1);
    std::vector<std::vector<cv::Point>> fixed;
    for (const auto& outline : outlines) {
        auto& out = fixed.emplace_back();
        for (const auto& p : outline) out.push_back(fixedPoint(p - cv::Point2f(area.tl())));
    }
    cv::fillPoly(mask, fixed, cv::Scalar(255), cv::LINE_AA, kSubPixelBits);
    paintMask(mask, area.tl(), colour);
}

void Canvas::glow(cv::Point2f centre, float radius, Rgba colour) {
    const cv::Rect area = clip({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
    if (area.empty()) return;
    cv::Mat mask(area.size(), CV_8UC1);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // Measured from the pixel's centre, hence the 0.5, as a share of the radius, which
            // must be above 0. The squared falloff gives 0.25 halfway out, a mask value of 64.
            const float d = std::hypot(area.x + x + 0.5f - centre.x, area.y + y + 0.5f - centre.y) / radius;
            const float v = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
            mask.at<std::uint8_t>(y, x) = static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
    }
    paintMask(mask, area.tl(), colour);
}

void Canvas::circle(cv::Point2f centre, float radius, Rgba colour) {
    fillPolygons({ellipsePoints(centre, {radius, radius}, 0.0f)}, colour);
}

void Canvas::ring(cv::Point2f centre, float radius, float thickness, Rgba colour) {
    polyline(ellipsePoints(centre, {radius, radius}, 0.0f), thickness, colour, true);
}

void Canvas::ellipse(cv::Point2f centre, cv::Size2f halfAxes, float angleDegrees, Rgba colour) {
    fillPolygons({ellipsePoints(centre, halfAxes, angleDegrees)}, colour);
}

void Canvas::roundedRect(cv::Rect2f box, float radius, Rgba colour) {
    fillPolygons({roundedRectPoints(box, radius)}, colour);
}

void Canvas::roundedRectOutline(cv::Rect2f box, float radius, float thickness, Rgba colour) {
    polyline(roundedRectPoints(box, radius), thickness, colour, true);
}

void Canvas::polygon(const std::vector<cv::Point2f>& points, Rgba colour) { fillPolygons({points}, colour); }

void Canvas::polyline(const std::vector<cv::Point2f>& points, float thickness, Rgba colour, bool closed) {
    if (points.size() < 2) return;
    // Half the stroke lies on each side of the path; growing the bounds by the full thickness
    // leaves room for joints too.
    cv::Rect2f bounds = cv::boundingRect(points);
    bounds.x -= thickness;
    bounds.y -= thickness;
    bounds.width += 2 * thickness;
    bounds.height += 2 * thickness;
    const cv::Rect area = clip(bounds);
    if (area.empty()) return;
    cv::Mat mask = cv::Mat::zeros(area.size(), CV_8UC1);
    std::vector<cv::Point> fixed;
    for (const auto& p : points) fixed.push_back(fixedPoint(p - cv::Point2f(area.tl())));
    // OpenCV strokes have whole-pixel widths: 2.5 becomes 3, and a thinner line than 1 is still
    // drawn 1 pixel wide.
    const int width = std::max(1, static_cast<int>(std::lround(thickness)));
    cv::polylines(mask, std::vector<std::vector<cv::Point>>{fixed}, closed, cv::Scalar(255), width, cv::LINE_AA,
                  kSubPixelBits);
    paintMask(mask, area.tl(), colour);
}

void Canvas::line(cv::Point2f from, cv::Point2f to, float thickness, Rgba colour) {
    polyline({from, to}, thickness, colour);
}

// topLeft may be negative: rows and columns that fall outside the canvas are skipped. Coverage
// multiplies the colour's alpha, so 128 with alpha 128 weighs about 0.25.
void Canvas::paintMask(const cv::Mat& coverage, cv::Point topLeft, Rgba colour) {
    if (coverage.type() != CV_8UC1) throw std::invalid_argument("coverage mask must be 8-bit single channel");
    const float alpha = colour.a / 255.0f;
    for (int y = 0; y < coverage.rows; ++y) {
        const int ty = topLeft.y + y;
        if (ty < 0 || ty >= height()) continue;
        const auto* cov = coverage.ptr<std::uint8_t>(y);
        auto* dst = pixels_.ptr<std::uint8_t>(ty);
        for (int x = 0; x < coverage.cols; ++x) {
            const int tx = topLeft.x + x;
            if (tx < 0 || tx >= width() || cov[x] == 0) continue;
            blendPixel(dst + 4 * tx, colour.b, colour.g, colour.r, cov[x] / 255.0f * alpha);
        }
    }
}

// Clips like paintMask, but takes colour and alpha per pixel from source. opacity should lie in
// 0..1 to keep the weight in the range blendPixel expects.
void Canvas::draw(const Canvas& source, cv::Point topLeft, double opacity) {
    const auto o = static_cast<float>(opacity);
    for (int y = 0; y < source.height(); ++y) {
        const int ty = topLeft.y + y;
        if (ty < 0 || ty >= height()) continue;
        const auto* src = source.pixels_.ptr<std::uint8_t>(y);
        auto* dst = pixels_.ptr<std::uint8_t>(ty);
        for (int x = 0; x < source.width(); ++x) {
            const int tx = topLeft.x + x;
            const std::uint8_t* s = src + 4 * x;
            if (tx < 0 || tx >= width() || s[3] == 0) continue;
            blendPixel(dst + 4 * tx, s[0], s[1], s[2], s[3] / 255.0f * o);
        }
    }
}

void Canvas::drawFitted(const Canvas& source, cv::Rect2f box, double opacity) {
    const Canvas fitted = source.scaledToFit(static_cast<int>(box.width), static_cast<int>(box.height));
    drawCentred(fitted, {box.x + box.width / 2.0f, box.y + box.height / 2.0f}, opacity);
}

void Canvas::drawCentred(const Canvas& source, cv::Point2f centre, double opacity) {
    draw(source,
         {static_cast<int>(std::lround(centre.x - source.width() / 2.0f)),
          static_cast<int>(std::lround(centre.y - source.height() / 2.0f))},
         opacity);
}

// Uses the alpha of source as the mask, so its colours play no part. The padding is four sigmas,
// room for the blur to fade out: blurRadius 8 gives sigma 4 and 16 pixels. The padding is then
// subtracted from topLeft, so the silhouette itself starts at topLeft.
void Canvas::drawShadow(const Canvas& source, cv::Point topLeft, int blurRadius, Rgba colour) {
    cv::Mat alpha;
    cv::extractChannel(source.pixels_, alpha, 3);
    cv::Mat padded;
    cv::copyMakeBorder(alpha, padded, 2 * blurRadius, 2 * blurRadius, 2 * blurRadius, 2 * blurRadius,
                       cv::BORDER_CONSTANT, cv::Scalar(0));
    if (blurRadius > 0) cv::GaussianBlur(padded, padded, {0, 0}, blurRadius / 2.0);
    paintMask(padded, topLeft - cv::Point(2 * blurRadius, 2 * blurRadius), colour);
}

Canvas Canvas::scaled(int newWidth, int newHeight) const {
    if (newWidth <= 0 || newHeight <= 0) throw std::invalid_argument("scaled size must be positive");
    const bool shrinking = newWidth < width() && newHeight < height();
    cv::Mat resized;
    // Resampling premultiplied colour keeps transparent neighbours from darkening the edges.
    cv::resize(premultiplied(pixels_), resized, {newWidth, newHeight}, 0, 0,
               shrinking ? cv::INTER_AREA : cv::INTER_CUBIC);
    return Canvas(straightened(resized));
}

// The smaller ratio wins so that both sides fit: 400 by 200 into 100 by 100 takes 0.25 and gives
// 100 by 50. A very thin picture keeps 1 pixel, since scaled refuses 0.
Canvas Canvas::scaledToFit(int maxWidth, int maxHeight) const {
    const double factor = std::min(static_cast<double>(maxWidth) / width(), static_cast<double>(maxHeight) / height());
    return scaled(std::max(1, static_cast<int>(std::lround(width() * factor))),
                  std::max(1, static_cast<int>(std::lround(height() * factor))));
}

Canvas Canvas::rotated(double angleDegrees) const {
    const double rad = angleDegrees * std::numbers::pi / 180.0;
    // The new size is the box around the turned picture: 100 by 100 at 45 degrees needs 141.4, so
    // 142 each way.
    const int side = static_cast<int>(std::ceil(std::abs(width() * std::cos(rad)) + std::abs(height() * std::sin(rad))));
    const int tall = static_cast<int>(std::ceil(std::abs(width() * std::sin(rad)) + std::abs(height() * std::cos(rad))));
    // OpenCV turns counter-clockwise for positive angles; the minus makes them clockwise, as in
    // ellipsePoints. The additions below move the old centre to the new one, by 21 pixels in the
    // 45-degree example.
    cv::Mat turn = cv::getRotationMatrix2D({width() / 2.0f, height() / 2.0f}, -angleDegrees, 1.0);
    turn.at<double>(0, 2) += (side - width()) / 2.0;
    turn.at<double>(1, 2) += (tall - height()) / 2.0;
    cv::Mat out;
    cv::warpAffine(premultiplied(pixels_), out, turn, {side, tall}, cv::INTER_CUBIC, cv::BORDER_CONSTANT,
                   cv::Scalar(0, 0, 0, 0));
    return Canvas(straightened(out));
}

Canvas Canvas::trimmed() const {
    cv::Mat alpha;
    cv::extractChannel(pixels_, alpha, 3);
    std::vector<cv::Point> visible;
    cv::findNonZero(alpha, visible);
    if (visible.empty()) return *this;
    return cropped(cv::boundingRect(visible));
}

// The box is first cut to the picture, because OpenCV rejects a region that reaches outside the
// matrix.
Canvas Canvas::cropped(cv::Rect box) const { return Canvas(pixels_(box & cv::Rect(0, 0, width(), height())).clone()); }

// Grows the silhouette, paints it and lays the picture on top, on a canvas larger by thickness on
// each side: 100 by 80 with 5 gives 110 by 90.
Canvas Canvas::withBorder(int thickness, Rgba colour) const {
    cv::Mat alpha;
    cv::extractChannel(pixels_, alpha, 3);
    cv::Mat padded;
    cv::copyMakeBorder(alpha, padded, thickness, thickness, thickness, thickness, cv::BORDER_CONSTANT, cv::Scalar(0));
    // Alpha of 40 or less counts as empty, so a faint haze gets no border of its own.
    cv::threshold(padded, padded, 40, 255, cv::THRESH_BINARY);
    cv::Mat grown;
    // A kernel of 2 * thickness + 1 reaches thickness pixels each way. The blur after it softens
    // the hard edge left by the threshold.
    cv::dilate(padded, grown, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * thickness + 1, 2 * thickness + 1}));
    cv::GaussianBlur(grown, grown, {0, 0}, 1.0);
    Canvas out(width() + 2 * thickness, height() + 2 * thickness);
    out.paintMask(grown, {0, 0}, colour);
    out.draw(*this, {thickness, thickness});
    return out;
}

void Canvas::savePng(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    if (!cv::imwrite(file.string(), pixels_, {cv::IMWRITE_PNG_COMPRESSION, 9}))
        throw std::runtime_error("cannot write picture " + file.string());
}

} // namespace lumora::media
