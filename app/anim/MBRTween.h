#pragma once

#include "app/anim/PropertyAnimation.h"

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
    // One flag for both position and rotation.
    bool Loop = false;

    static void describe(TypeTable<MBRTween>& t) {
        describeShared(t);
        t.field("Loop", &MBRTween::Loop);
    }

protected:
    bool positionIsAnchored() const override { return posicao.eRect; }
    bool hasReturnLegs() const override { return true; }
    bool looping() const override { return Loop; }
};

} // namespace lumora::app
