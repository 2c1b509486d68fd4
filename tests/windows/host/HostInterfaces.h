#pragma once

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <atomic>
#include <deque>
#include <vector>

// The few host-side objects a plug-in talks back to. The test owns them and
// outlives every call into the plug-in, so their reference counts only track
// borrowers and never delete.
template <typename Interface>
class HostOwned : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Interface::iid)
            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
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

    virtual ~HostOwned() = default;

private:
    std::atomic<Steinberg::uint32> references { 1 };
};

// State as the host stores it with a project: a growable byte array.
class MemoryStream final : public HostOwned<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<char> initialBytes) : bytes (std::move (initialBytes)) {}

    const std::vector<char>& getBytes() const { return bytes; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

private:
    std::vector<char> bytes;
    Steinberg::int64 position = 0;
};

// Parameter changes handed to process(): one queue per parameter.
class ParameterValueQueue final : public HostOwned<Steinberg::Vst::IParamValueQueue>
{
public:
    explicit ParameterValueQueue (Steinberg::Vst::ParamID id) : parameterId (id) {}

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameterId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32> (points.size()); }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

private:
    struct Point { Steinberg::int32 offset; Steinberg::Vst::ParamValue value; };

    Steinberg::Vst::ParamID parameterId;
    std::vector<Point> points;
};

class ParameterChanges final : public HostOwned<Steinberg::Vst::IParameterChanges>
{
public:
    void clear() { queues.clear(); }

    // Sets the parameter to a normalised value at the start of the next block.
    void set (Steinberg::Vst::ParamID id, double normalisedValue);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32> (queues.size()); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    std::deque<ParameterValueQueue> queues;   // a deque keeps handed-out queues in place
};
