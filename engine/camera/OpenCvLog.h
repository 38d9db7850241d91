#pragma once

namespace lumora {

// Keeps OpenCV's own warnings (a missing device, a backend that cannot start) off the console;
// our code reports what matters through the log. Safe to call more than once.
void silenceOpenCvLog();

} // namespace lumora
