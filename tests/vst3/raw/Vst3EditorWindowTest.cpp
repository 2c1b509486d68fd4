// The editor's view in a host window of its own: Windows only, where a host
// needs nothing but a window handle to attach the view to.
#include "HostedPlugin.h"

#include <pluginterfaces/gui/iplugview.h>

#include <windows.h>

namespace ferrowen::test
{
    using namespace Steinberg;

    TEST_F (HostedPluginTest, EditorOpensAt800By400InAHostWindow)
    {
        auto view = owned (plugin->controller->createView (Vst::ViewType::kEditor));
        ASSERT_NE (view, nullptr);

        EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultTrue);

        ViewRect size {};
        ASSERT_EQ (view->getSize (&size), kResultOk);
        EXPECT_EQ (size.getWidth(), 800);
        EXPECT_EQ (size.getHeight(), 400);

        auto* parent = CreateWindowExW (0, L"STATIC", L"Ferrowen test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        0, 0, size.getWidth(), size.getHeight(), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE (parent, nullptr);
        ASSERT_EQ (view->attached (parent, kPlatformTypeHWND), kResultOk);

        // Lets the editor's window receive its first messages and paint.
        for (auto until = GetTickCount64() + 300; GetTickCount64() < until;)
        {
            MSG message;
            while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage (&message);
                DispatchMessageW (&message);
            }
            Sleep (10);
        }

        ASSERT_EQ (view->getSize (&size), kResultOk);
        EXPECT_EQ (size.getWidth(), 800);
        EXPECT_EQ (size.getHeight(), 400);
        EXPECT_NE (GetWindow (parent, GW_CHILD), nullptr);

        EXPECT_EQ (view->removed(), kResultOk);
        view = nullptr;
        DestroyWindow (parent);
    }
}
