#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

namespace ferrowen::test
{
    // A host-side object that the plug-in is handed for the length of a call:
    // a stream or a list of parameter changes. The test owns it on its stack or
    // in a container, so its reference count only tracks borrowers and never
    // deletes; it answers for its one interface and for FUnknown.
    template <typename Interface>
    class HostObject : public Interface
    {
    public:
        explicit HostObject (const Steinberg::TUID interfaceIdToAnswer) : interfaceId (interfaceIdToAnswer) {}
        virtual ~HostObject() = default;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
        {
            if (Steinberg::FUnknownPrivate::iidEqual (iid, interfaceId)
                || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown_iid))
            {
                this->addRef();
                *object = static_cast<Interface*> (this);
                return Steinberg::kResultOk;
            }

            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        Steinberg::uint32 PLUGIN_API addRef() override  { return ++references; }
        Steinberg::uint32 PLUGIN_API release() override { return --references; }

    private:
        const char* interfaceId;
        std::atomic<Steinberg::uint32> references { 1 };
    };
}
