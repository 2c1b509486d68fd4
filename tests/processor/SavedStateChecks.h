#pragma once

#include "support/TestHelpers.h"

#include <string>

namespace ferrowen::test
{
    // What is saved is what plays: the processor's save names each parameter
    // once, with exactly the value the parameter holds, and saving what was
    // saved and restored gives the same bytes again.
    inline void expectSavedEqualsPlaying (MGFerrowenReverseEffectAudioProcessor& processor, const std::string& context)
    {
        const auto saved = savedState (processor);
        ASSERT_GT (saved.size(), 9u) << context;

        const auto document = juce::parseXML (juce::String::fromUTF8 (saved.data() + 8, (int) saved.size() - 9));
        ASSERT_NE (document, nullptr) << context;

        juce::StringArray named;

        for (const auto* element : document->getChildIterator())
        {
            const auto id = element->getStringAttribute ("id");

            if (processor.parameters.getParameter (id) == nullptr)
                continue;

            EXPECT_FALSE (named.contains (id)) << context << ": " << id << " saved twice";
            named.add (id);

            ASSERT_TRUE (element->hasAttribute ("value")) << context << ": " << id;
            EXPECT_EQ ((float) element->getDoubleAttribute ("value"), parameterValue (processor, id))
                << context << ": " << id << " saved as " << element->getStringAttribute ("value");
        }

        EXPECT_EQ (named.size(), 5) << context;

        restoreState (processor, saved);
        EXPECT_EQ (savedState (processor), saved) << context << ": saved again after restoring its own save";
    }
}
