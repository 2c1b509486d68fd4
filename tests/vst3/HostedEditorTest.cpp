#include "HostedPlugin.h"
#include "XlibLikeAJuceHost.h"

#include <atomic>
#include <thread>

using namespace ferrowen::vst3test;

namespace
{
    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // The host's audio thread: processes blocks until stopped and notes whether
    // any output differed from its input.
    class AudioThread
    {
    public:
        explicit AudioThread (HostedPlugin& hostedToRun)
            : hosted (hostedToRun), thread ([this] { run(); })
        {
            while (blocksProcessed < 10)
                std::this_thread::yield();
        }

        ~AudioThread() { stop(); }

        void stop()
        {
            keepRunning = false;

            if (thread.joinable())
                thread.join();
        }

        std::atomic<int> blocksProcessed { 0 };
        std::atomic<bool> outputEqualledInput { true };

    private:
        void run()
        {
            const auto input = noiseBlock (2, 256, 9);
            juce::AudioBuffer<float> block;

            while (keepRunning)
            {
                block.makeCopyOf (input);
                hosted.process (block);

                if (! buffersEqual (block, input))
                    outputEqualledInput = false;

                ++blocksProcessed;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        }

        HostedPlugin& hosted;
        std::atomic<bool> keepRunning { true };
        std::thread thread;
    };
}

// A host opens and closes the plug-in's window on its message thread while its
// audio thread keeps calling process. The host's window must take the size the
// plug-in's view reports (800 x 400 at a display scale of 1), and the audio must
// neither stop nor change meanwhile (with the transport stopped the plug-in
// passes its input through bit for bit).
TEST (HostedEditor, OpensAndClosesWhileAudioRuns)
{
    if (! hasXDisplay())
        GTEST_SKIP() << "no X display to open the editor on";

    HostedPlugin hosted;
    hosted.transport.isPlaying = false;
    ASSERT_TRUE (hosted.instance->hasEditor());

    AudioThread audio (hosted);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (hosted.instance->createEditorIfNeeded());
        ASSERT_NE (editor.get(), nullptr);
        EXPECT_EQ (hosted.instance->getActiveEditor(), editor.get());

        // Showing the host's window is what attaches the plug-in's view to it.
        juce::Component window;
        window.addAndMakeVisible (*editor);
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addToDesktop (0);
        window.setVisible (true);

        const auto blocksBeforeShowing = audio.blocksProcessed.load();
        runMessageLoopFor (200);

        EXPECT_EQ (editor->getWidth(), 800);
        EXPECT_EQ (editor->getHeight(), 400);
        EXPECT_GT (audio.blocksProcessed.load(), blocksBeforeShowing);

        window.removeChildComponent (editor.get());
        editor.reset();
        EXPECT_EQ (hosted.instance->getActiveEditor(), nullptr);
    }

    const auto blocksAfterClosing = audio.blocksProcessed.load();
    runMessageLoopFor (100);
    EXPECT_GT (audio.blocksProcessed.load(), blocksAfterClosing);

    audio.stop();
    EXPECT_TRUE (audio.outputEqualledInput);
}
