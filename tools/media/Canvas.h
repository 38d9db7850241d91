#pragma once

#include "tools/media/Rgba.h"

#include <opencv2/core.hpp>

#include <filesystem>
#include <vector>

struct SDL_Surface;

namespace lumora::media {

// An RGBA picture (BGRA in memory, straight alpha) with the few drawing operations the media need.
// Every shape is antialiased and composited "over" what is already there, so transparent sprites
// keep clean edges instead of dark fringes.
class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
    static Canvas fromSurface(const SDL_Surface& surface);
    static Canvas load(const std::filesystem::path& file);

    int width() const { return pixels_.cols; }
    int height() const { return pixels_.rows; }
    cv::Mat& pixels() { return pixels_; }
    const cv::Mat& pixels() const { return pixels_; }

    void fill(Rgba colour);
    void verticalGradient(Rgba top, Rgba bottom);
    // A soft disc whose opacity falls from the centre to nothing at the radius.
    void glow(cv::Point2f centre, float radius, Rgba colour);
    void circle(cv::Point2f centre, float radius, Rgba colour);
    void ring(cv::Point2f centre, float radius, float thickness, Rgba colour);
    void ellipse(cv::Point2f centre, cv::Size2f halfAxes, float angleDegrees, Rgba colour);
    void roundedRect(cv::Rect2f box, float radius, Rgba colour);
    void roundedRectOutline(cv::Rect2f box, float radius, float thickness, Rgba colour);
    void polygon(const std::vector<cv::Point2f>& points, Rgba colour);
    void polyline(const std::vector<cv::Point2f>& points, float thickness, Rgba colour, bool closed = false);
    void line(cv::Point2f from, cv::Point2f to, float thickness, Rgba colour);
    // Paints colour through an 8-bit coverage mask placed with its top-left corner at topLeft.
    void paintMask(const cv::Mat& coverage, cv::Point topLeft, Rgba colour);

    void draw(const Canvas& source, cv::Point topLeft, double opacity = 1.0);
    // Scales source to fit inside box (keeping its shape) and draws it centred there.
    void drawFitted(const Canvas& source, cv::Rect2f box, double opacity = 1.0);
    void drawCentred(const Canvas& source, cv::Point2f centre, double opacity = 1.0);
    // A blurred silhouette of source, for soft drop shadows under stickers and buttons.
    void drawShadow(const Canvas& source, cv::Point topLeft, int blurRadius, Rgba colour);

    Canvas scaled(int width, int height) const;
    Canvas scaledToFit(int maxWidth, int maxHeight) const;
    Canvas rotated(double angleDegrees) const;
    Canvas trimmed() const;
    // The picture on a silhouette grown by thickness pixels: a sticker border.
    Canvas withBorder(int thickness, Rgba colour) const;
    Canvas cropped(cv::Rect box) const;

    void savePng(const std::filesystem::path& file) const;

private:
    explicit Canvas(cv::Mat pixels);
    cv::Rect clip(cv::Rect2f box) const;
    void fillPolygons(const std::vector<std::vector<cv::Point2f>>& outlines, Rgba colour);

    cv::Mat pixels_;
};

// Points around a rounded rectangle, clockwise, for filling or stroking.
std::vector<cv::Point2f> roundedRectPoints(cv::Rect2f box, float radius);
std::vector<cv::Point2f> ellipsePoints(cv::Point2f centre, cv::Size2f halfAxes, float angleDegrees);

} // namespace lumora::media
