#pragma once

#include "MemoryStream.h"
#include "ParameterChanges.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ferrowen::test
{
    // The module of this build, loaded once per test program, and a fresh
    // factory per test.
    class RawHostTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { module = std::make_unique<Vst3Module> (FERROWEN_VST3_BINARY); }
        static void TearDownTestSuite() { module.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE (module->isLoaded()) << module->loadError();
            factory = module->getPluginFactory();
            ASSERT_NE (factory, nullptr);
        }

        static inline std::unique_ptr<Vst3Module> module;
        Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    };

    // What the host tells the plug-in about its transport for each block.
    struct Transport
    {
        double tempo = 120.0;
        bool playing = true;
    };

    // Audio channel by channel.
    using Channels = std::vector<std::vector<float>>;

    // One plug-in instance as a host sets it up: the audio component and its
    // edit controller, both initialised, connected to each other, the controller
    // following the component's state; then buses, processing set-up,
    // activation, and blocks of audio with parameter changes.
    class HostedPlugin
    {
    public:
        explicit HostedPlugin (Steinberg::IPluginFactory& factory);
        ~HostedPlugin();

        HostedPlugin (const HostedPlugin&) = delete;
        HostedPlugin& operator= (const HostedPlugin&) = delete;

        bool isReady() const { return component != nullptr && controller != nullptr && processor != nullptr; }

        std::vector<char> saveState();

        // The host's order: the component takes the state, then the controller
        // follows the component. Returns the component's answer.
        Steinberg::tresult restoreState (const std::vector<char>& state);

        // The same with the component reading the state from the stream given,
        // which holds the same bytes.
        Steinberg::tresult restoreState (Steinberg::IBStream& forComponent, const std::vector<char>& state);

        // Sets a parameter on the controller and hands the change to the
        // processor with the next block, as host automation does.
        bool setParameter (Steinberg::Vst::ParamID id, double normalisedValue);

        // Hands the change to the processor with the next block only: what a
        // host sends through process() apart from the controller.
        void queueProcessorChange (Steinberg::Vst::ParamID id, double normalisedValue);

        // The changes the next block hands to the processor, for queues of
        // several points at any offsets.
        ParameterChanges& nextBlockChanges() { return pendingChanges; }

        // Buses, processing set-up and activation; false if the plug-in refuses any of it.
        bool prepare (double sampleRate, int maximumBlockSize, int numChannels);
        void release();

        // Processes one block from input buffers apart from the output ones, as many hosts keep them.
        bool process (const Channels& input, Channels& output, const Transport& transport);

        Steinberg::IPtr<Steinberg::Vst::IComponent> component;
        Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
        Steinberg::IPtr<Steinberg::Vst::IEditController> controller;

    private:
        Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;

        ParameterChanges pendingChanges;
        double preparedSampleRate = 0.0;
        int preparedChannels = 0;
        bool active = false;
        Steinberg::int64 samplePosition = 0;
    };

    // A test with one plug-in instance set up from this test's factory.
    class HostedPluginTest : public RawHostTest
    {
    protected:
        void SetUp() override
        {
            RawHostTest::SetUp();
            ASSERT_FALSE (HasFatalFailure());
            plugin = std::make_unique<HostedPlugin> (*factory);
            ASSERT_TRUE (plugin->isReady());
        }

        void TearDown() override { plugin.reset(); }

        std::unique_ptr<HostedPlugin> plugin;
    };

    // Creates an object of the class with the given ID through the interface asked for.
    template <typename Interface>
    Steinberg::IPtr<Interface> createInstance (Steinberg::IPluginFactory& factory,
                                               const Steinberg::TUID classId,
                                               const Steinberg::TUID iid,
                                               Steinberg::tresult* resultOut = nullptr)
    {
        void* object = nullptr;
        const auto result = factory.createInstance (reinterpret_cast<Steinberg::FIDString> (classId),
                                                    reinterpret_cast<Steinberg::FIDString> (iid),
                                                    &object);
        if (resultOut != nullptr)
            *resultOut = result;

        if (result != Steinberg::kResultOk || object == nullptr)
            return {};

        return Steinberg::owned (static_cast<Interface*> (object));
    }
}
