#include "PluginCompatibility.h"

#include <cstring>

namespace ferrowen::vst3
{
    using namespace Steinberg;

    tresult PLUGIN_API PluginCompatibility::queryInterface (const TUID iid, void** obj)
    {
        if (obj == nullptr)
            return kInvalidArgument;

        if (std::memcmp (iid, IPluginCompatibility_iid, sizeof (TUID)) == 0
            || std::memcmp (iid, FUnknown_iid, sizeof (TUID)) == 0)
        {
            addRef();
            *obj = static_cast<IPluginCompatibility*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API PluginCompatibility::addRef()
    {
        return ++refCount;
    }

    uint32 PLUGIN_API PluginCompatibility::release()
    {
        const auto remaining = --refCount;

        if (remaining == 0)
            delete this;

        return remaining;
    }

    // JUCE 8 builds a short-lived processor here to ask for its VST3 client
    // extensions, which may name replaced classes. JUCE 7's extensions cannot name
    // any, and ours offers none, so the answer is the empty list without one.
    tresult PLUGIN_API PluginCompatibility::getCompatibilityJSON (IBStream* stream)
    {
        if (stream == nullptr)
            return kInvalidArgument;

        constexpr auto length = static_cast<int32> (sizeof (emptyCompatibilityList) - 1);
        int32 written = 0;
        const auto result = stream->write (const_cast<char*> (emptyCompatibilityList), length, &written);

        return result == kResultOk && written == length ? kResultOk : kResultFalse;
    }
}
