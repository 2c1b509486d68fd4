#pragma once

#include <pluginterfaces/base/funknown.h>

namespace ferrowen::vst3
{
    // The module's audio component is JUCE's, with its setState reached only
    // through a whole, checked copy of the host's stream (ComponentState.h).
    // Being JUCE's component class itself, it answers every interface query as
    // one object.

    // Whether the ID is that of JUCE's audio component class.
    bool isComponentClass (Steinberg::FIDString classId);

    // Creates the component the way JUCE's factory creates its own, with the
    // host context last given to the factory (may be null), and asks it for
    // the interface iid.
    Steinberg::tresult createComponent (Steinberg::FUnknown* hostContext, Steinberg::FIDString iid, void** obj);
}
