/*
 * Tests the AAX state chunk against the processor's own state blob. The chunk's type code must
 * read juce, and a chunk must be byte for byte what getStateInformation writes. A chunk must carry
 * every parameter into a fresh instance that then saves the same bytes, and an unreadable chunk or
 * a null pointer must leave the saved state as it was.
 */
#include "support/TestHelpers.h"

#include "AaxStateChunk.h"
#include "processor/ParameterIds.h"

namespace ferrowen::test
{
    using namespace ferrowen::aax;

    TEST (AaxStateChunk, TypeReadsJuce)
    {
        // Unpacks the type code with its first character taken from the top byte and adds a
        // terminator, so the code can be compared as text.
        const char text[] { (char) (stateChunkType >> 24), (char) (stateChunkType >> 16),
                            (char) (stateChunkType >> 8), (char) stateChunkType, 0 };
        EXPECT_STREQ (text, "juce");
    }

    TEST (AaxStateChunk, ChunkIsExactlyTheStateBlob)
    {
        MGFerrowenReverseEffectAudioProcessor processor;
        setParameter (processor, mixId, 35.0f);
        setParameter (processor, syncId, 0.0f);

        juce::MemoryBlock blob;
        processor.getStateInformation (blob);

        EXPECT_EQ (getStateChunk (processor), blob);
    }

    TEST (AaxStateChunk, ChunkFromOneInstanceRestoresAnother)
    {
        const std::pair<const juce::String*, float> values[] {
            { &timeFreeId, 750.0f }, { &timeBpmId, 4.0f }, { &syncId, 0.0f }, { &filterId, 1200.0f }, { &mixId, 60.0f },
        };

        MGFerrowenReverseEffectAudioProcessor source;

        for (auto [id, value] : values)
            setParameter (source, *id, value);

        const auto chunk = getStateChunk (source);

        MGFerrowenReverseEffectAudioProcessor restored;
        setStateChunk (restored, chunk.getData(), (int) chunk.getSize());

        for (auto [id, value] : values)
            EXPECT_FLOAT_EQ (parameterValue (restored, *id), parameterValue (source, *id)) << *id;

        // Saving the restored instance must give back the very same bytes, so nothing is lost or
        // changed in the round trip.
        EXPECT_EQ (getStateChunk (restored), chunk);
    }

    TEST (AaxStateChunk, UnreadableChunkChangesNothing)
    {
        MGFerrowenReverseEffectAudioProcessor processor;
        setParameter (processor, mixId, 20.0f);
        const auto before = getStateChunk (processor);

        const char garbage[] = "not a state blob";
        setStateChunk (processor, garbage, (int) sizeof (garbage));
        // A null pointer with size zero is passed as well, and must also leave the state
        // untouched.
        setStateChunk (processor, nullptr, 0);

        EXPECT_EQ (getStateChunk (processor), before);
    }
}
