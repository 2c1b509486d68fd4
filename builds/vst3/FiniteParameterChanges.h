#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

namespace ferrowen::vst3
{
    // A host's parameter changes for one block as JUCE's client is to read
    // them: a point whose value is not finite reads as the finite point before
    // it in its queue, or, with none before it, as no point. JUCE's client
    // takes only the last point of each queue, so a parameter takes the last
    // finite value of the block, or keeps its value. (JUCE limits a value to
    // 0..1 with jlimit, which passes NaN on: its bypass parameter took NaN as
    // off, and a NaN reached the processor's parameters.) Infinities are left
    // out too, as the edit controller refuses them: what plays stays what the
    // host reads back.
    //
    // Lives in the component and serves its process() calls, on the audio
    // thread: it allocates nothing and takes no lock. It has one queue view,
    // which every getParameterData points at the queue asked for; JUCE 7's
    // client is done with each queue before it asks for the next.
    class FiniteParameterChanges final : public Steinberg::Vst::IParameterChanges
    {
    public:
        // The host's changes that the following reads see.
        void view (Steinberg::Vst::IParameterChanges& hostChanges) noexcept { changes = &hostChanges; }

        Steinberg::int32 PLUGIN_API getParameterCount() override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

        // A part of the component; counts only have to balance.
        Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        class FiniteQueue final : public Steinberg::Vst::IParamValueQueue
        {
        public:
            void view (Steinberg::Vst::IParamValueQueue& hostQueue) noexcept { queue = &hostQueue; }

            Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
            Steinberg::int32 PLUGIN_API getPointCount() override;
            Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                    Steinberg::Vst::ParamValue& value) override;
            Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                                    Steinberg::int32& index) override;

            Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
            Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
            Steinberg::uint32 PLUGIN_API release() override { return 1; }

        private:
            Steinberg::Vst::IParamValueQueue* queue = nullptr;
        };

        Steinberg::Vst::IParameterChanges* changes = nullptr;
        FiniteQueue current;
    };
}
