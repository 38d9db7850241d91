#pragma once

#include "app/anim/PropertyAnimation.h"
#include "engine/audio/AudioClip.h"

#include <memory>

namespace lumora::app {

// The timed animation of the AR activities' 3D objects: the position moves the local 3D
// position unless posicao.eRect asks for the anchored one, and with Loop position and
// rotation go back and forth without end, pausing their espera at each end.
//
// The first activation starts each active routine once. The enable hook runs the enable
// sequence; the start hook, which this engine runs right after the first enable, does not
// repeat it: two looping routines on one record would undo each other's swap.
class MBRTween : public PropertyAnimation {
public:
    // Played from its start on the audio player of this component's own object (not of `go`)
    // when the scale tween starts.
    std::shared_ptr<AudioClip> SomQuandoInicia;
    // One flag for both position and rotation.
    bool Loop = false;

    static void describe(TypeTable<MBRTween>& t) {
        describeShared(t);
        t.field("SomQuandoInicia", &MBRTween::SomQuandoInicia).field("Loop", &MBRTween::Loop);
    }

protected:
    void scaleTweenStarting() override;
    bool positionIsAnchored() const override { return posicao.eRect; }
    bool hasReturnLegs() const override { return true; }
    bool looping() const override { return Loop; }
};

} // namespace lumora::app
