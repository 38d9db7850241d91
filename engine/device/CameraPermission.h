#pragma once

namespace lumora {

// The user's leave to use the camera. Asking never waits: the answer comes later, if at all.
class CameraPermission {
public:
    virtual ~CameraPermission() = default;
    virtual void request() = 0;
    virtual bool granted() const = 0;
};

// A desktop has no such question: the camera may always be used.
class DesktopCameraPermission final : public CameraPermission {
public:
    void request() override {}
    bool granted() const override { return true; }
};

// For tests: counts the requests and answers as told.
class RecordingCameraPermission final : public CameraPermission {
public:
    void request() override { ++requests; }
    bool granted() const override { return grant; }

    int requests = 0;
    bool grant = true;
};

} // namespace lumora
