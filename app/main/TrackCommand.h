#pragma once

namespace lumora::app {

// lumora-app track TARGET.png [TARGET.png ...] --frames DIR|VIDEO [--out FILE]
// Runs the image tracker over the frames (a folder in name order, or a video) as one camera
// stream and writes one JSON line per frame: {"frame", "target", "corners", "ms"}.
int trackCommand(int argc, char** argv, int first);

} // namespace lumora::app
