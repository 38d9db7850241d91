/*
 * Turns a colour picture into colouring-book line art. trace takes a solid silhouette from the
 * alpha channel, groups the colours inside it into regions, marks where regions meet and joins
 * those inner lines with an outline of the silhouette. The white paper is painted before the dark
 * lines so that the lines stay on top. addTo plans one PNG for each vocabulary entry whose role is
 * paint.
 */
#include "tools/media/OutlinePictures.h"

#include "tools/media/WordPictures.h"

#include <opencv2/imgproc.hpp>

#include <stdexcept>

namespace lumora::media {

namespace {

constexpr int kColourRegions = 6;

cv::Mat silhouetteOf(const Canvas& picture) {
    cv::Mat alpha;
    cv::extractChannel(picture.pixels(), alpha, 3);
    cv::Mat solid;
    // Alpha must exceed 110 to count, so a faint pixel of 90 becomes 0 and one of 200 becomes 255.
    // The closing below then fills narrow gaps and pinholes.
    cv::threshold(alpha, solid, 110, 255, cv::THRESH_BINARY);
    cv::morphologyEx(solid, solid, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, {9, 9}));
    return solid;
}

// Groups the picture's colours into a few regions; the borders between regions become inner lines.
cv::Mat regionLabels(const Canvas& picture, const cv::Mat& solid) {
    cv::Mat bgr;
    cv::cvtColor(picture.pixels(), bgr, cv::COLOR_BGRA2BGR);
    cv::Mat smooth;
    cv::bilateralFilter(bgr, smooth, 9, 60, 9);
    cv::Mat lab;
    cv::cvtColor(smooth, lab, cv::COLOR_BGR2Lab);
    std::vector<cv::Point> inside;
    // This list fixes the sample order: row i of samples and of labels belongs to pixel inside[i],
    // which is how cluster ids get back to their pixels.
    cv::findNonZero(solid, inside);
    cv::Mat samples(static_cast<int>(inside.size()), 3, CV_32F);
    for (int i = 0; i < samples.rows; ++i) {
        const auto p = lab.at<cv::Vec3b>(inside[static_cast<std::size_t>(i)]);
        for (int k = 0; k < 3; ++k) samples.at<float>(i, k) = p[k];
    }
    cv::Mat labels;
    cv::Mat centres;
    cv::setRNGSeed(76); // same regions on every build
    cv::kmeans(samples, kColourRegions, labels, {cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 30, 0.5}, 3,
               cv::KMEANS_PP_CENTERS, centres);
    // 255 means no region and cannot clash with the cluster ids, 0 to 5.
    cv::Mat image(solid.size(), CV_8UC1, cv::Scalar(255));
    for (int i = 0; i < samples.rows; ++i)
        image.at<std::uint8_t>(inside[static_cast<std::size_t>(i)]) = static_cast<std::uint8_t>(labels.at<int>(i));
    // A median picks a value already present, so it removes specks without inventing ids, as an
    // averaging blur would.
    cv::medianBlur(image, image, 9);
    return image;
}

cv::Mat regionBorders(const cv::Mat& labels, const cv::Mat& solid) {
    cv::Mat borders = cv::Mat::zeros(labels.size(), CV_8UC1);
    for (int y = 0; y + 1 < labels.rows; ++y) {
        for (int x = 0; x + 1 < labels.cols; ++x) {
            const auto v = labels.at<std::uint8_t>(y, x);
            if (v == 255 || solid.at<std::uint8_t>(y, x) == 0) continue;
            // Looking only right and down marks one side of a border: labels 2, 2, 4 in a row mark
            // just the second pixel.
            if (v != labels.at<std::uint8_t>(y, x + 1) || v != labels.at<std::uint8_t>(y + 1, x))
                borders.at<std::uint8_t>(y, x) = 255;
        }
    }
    // Short crumbs of border are texture, not shape; a child cannot colour inside them.
    cv::Mat components;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(borders, components, stats, centroids, 8);
    for (int i = 1; i < count; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) < 60) borders.setTo(0, components == i);
    }
    return borders;
}

} // namespace

Canvas OutlinePictures::trace(const Canvas& picture) {
    const cv::Mat solid = silhouetteOf(picture);
    // Must come before regionLabels, which needs inside pixels to cluster.
    if (cv::countNonZero(solid) == 0) throw std::invalid_argument("cannot trace an empty picture");
    cv::Mat inner = regionBorders(regionLabels(picture, solid), solid);
    // Thin shading bands give two borders a few pixels apart; closing merges them into one line.
    cv::morphologyEx(inner, inner, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
    // Borders hugging the silhouette only repeat the outer line.
    cv::Mat core;
    // This pulls the edge in by about 8 pixels while the outline below reaches about 4 inward, so
    // the inner lines that remain do not thicken it.
    cv::erode(solid, core, cv::getStructuringElement(cv::MORPH_ELLIPSE, {17, 17}));
    inner &= core;
    cv::dilate(inner, inner, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    cv::Mat outer;
    cv::morphologyEx(solid, outer, cv::MORPH_GRADIENT, cv::getStructuringElement(cv::MORPH_ELLIPSE, {9, 9}));
    cv::Mat lines = inner | outer;
    cv::GaussianBlur(lines, lines, {0, 0}, 1.1);
    cv::Mat paper;
    cv::dilate(solid, paper, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
    cv::GaussianBlur(paper, paper, {0, 0}, 1.0);

    Canvas out(picture.width(), picture.height());
    out.paintMask(paper, {0, 0}, {255, 255, 255, 255});
    out.paintMask(lines, {0, 0}, {20, 20, 24, 255});
    return out;
}

void OutlinePictures::addTo(MediaPlan& plan, MediaContext& context) {
    for (const auto& entry : context.vocabulary.entries()) {
        if (entry.role != "paint") continue;
        const std::string name = WordPictures::nameOf(entry.source);
        if (name.empty())
            throw std::runtime_error(entry.activityName() + " paint row needs a word picture as its source");
        // name is copied because it ends with this loop pass; context is held by reference and
        // must outlive the writer.
        plan.add("resources/" + entry.picture + ".png", [&context, name](const std::filesystem::path& file) {
            trace(WordPictures::picture(context, name, kSize)).savePng(file);
        });
    }
}

} // namespace lumora::media
