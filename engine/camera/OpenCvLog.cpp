/*
 * Sets OpenCV's log level to silent for the whole process.
 */
#include "engine/camera/OpenCvLog.h"

#include <opencv2/core/utils/logger.hpp>

namespace lumora {

void silenceOpenCvLog() {
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}

} // namespace lumora
