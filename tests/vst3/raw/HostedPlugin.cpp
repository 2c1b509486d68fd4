#include "HostedPlugin.h"

#include <cstring>

namespace ferrowen::test
{
    using namespace Steinberg;

    HostedPlugin::HostedPlugin (IPluginFactory& factory)
    {
        for (int32 i = 0; i < factory.countClasses(); ++i)
        {
            PClassInfo info;

            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                component = createInstance<Vst::IComponent> (factory, info.cid, Vst::IComponent_iid);
                break;
            }
        }

        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            return;

        processor = queryAs<Vst::IAudioProcessor> (component, Vst::IAudioProcessor_iid);

        TUID controllerId {};

        if (component->getControllerClassId (controllerId) != kResultOk)
            return;

        controller = createInstance<Vst::IEditController> (factory, controllerId, Vst::IEditController_iid);

        if (controller == nullptr || controller->initialize (nullptr) != kResultOk)
            return;

        componentConnection = queryAs<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
        controllerConnection = queryAs<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->connect (controllerConnection);
            controllerConnection->connect (componentConnection);
        }
    }

    HostedPlugin::~HostedPlugin()
    {
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }

        if (controller != nullptr)
            controller->terminate();

        if (component != nullptr)
            component->terminate();
    }

    std::vector<char> HostedPlugin::saveState()
    {
        MemoryStream stream;
        EXPECT_EQ (component->getState (&stream), kResultOk);
        return stream.bytes();
    }

    // The host's order: the component takes the state, then the controller
    // follows the component.
    void HostedPlugin::restoreState (const std::vector<char>& state)
    {
        MemoryStream forComponent (state);
        EXPECT_EQ (component->setState (&forComponent), kResultOk);

        MemoryStream forController (state);
        controller->setComponentState (&forController);
    }
}
