#pragma once

#include <pluginterfaces/base/funknown.h>

namespace ferrowen::vst3
{
    // The module's audio component and edit controller are JUCE's, each with
    // a method or two overridden to check what the host hands over: the
    // component reads its state only from a whole, checked copy of the host's
    // stream (ComponentState.h), hands JUCE only finite parameter values
    // (FiniteParameterChanges.h) and only blocks that fit the prepared size,
    // splitting a longer one (BlockChunks.h);
    // the controller refuses a value that is not finite and has no text for
    // one. Being JUCE's classes themselves, each answers every interface query
    // as one object.

    // Whether the ID is that of JUCE's audio component or edit controller class.
    bool isJuceClientClass (Steinberg::FIDString classId);

    // Creates one of those two the way JUCE's factory creates its own, with
    // the host context last given to the factory (may be null), and asks it
    // for the interface iid.
    Steinberg::tresult createJuceClientClass (Steinberg::FUnknown* hostContext, Steinberg::FIDString classId,
                                              Steinberg::FIDString iid, void** obj);
}
