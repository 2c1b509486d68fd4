#pragma once

#include "MemoryStream.h"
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
    // The module, loaded once per test program, and a fresh factory per test.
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

    // One plug-in instance as a host sets it up: the audio component, its edit
    // controller, both initialised and connected to each other.
    class HostedPlugin
    {
    public:
        explicit HostedPlugin (Steinberg::IPluginFactory& factory);
        ~HostedPlugin();

        HostedPlugin (const HostedPlugin&) = delete;
        HostedPlugin& operator= (const HostedPlugin&) = delete;

        bool isReady() const { return component != nullptr && controller != nullptr && processor != nullptr; }

        std::vector<char> saveState();
        void restoreState (const std::vector<char>& state);

        Steinberg::IPtr<Steinberg::Vst::IComponent> component;
        Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
        Steinberg::IPtr<Steinberg::Vst::IEditController> controller;

    private:
        Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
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
