/*
 * Checks that describeEffect yields the whole AAX description the plug-in registers. Its identity
 * fields are compared with the shared expected values, and its component descriptors with a table
 * built here. ComponentDescriptor gets equality and printing in its own namespace, so EXPECT_EQ
 * can compare the two vectors field by field and show each descriptor readably when they differ.
 */
#include "support/ExpectedIdentity.h"
#include "support/TestHelpers.h"

#include "AaxEffectDescription.h"

#include <tuple>

namespace ferrowen::aax
{
    // Ties every field into one tuple so equality compares them all in order; a field added to
    // ComponentDescriptor but not listed here would go unchecked.
    static auto fieldsOf (const ComponentDescriptor& c)
    {
        return std::tie (c.manufacturerId, c.productId, c.canBypass, c.inputStemFormat, c.outputStemFormat,
                         c.nativePluginId, c.audioSuitePluginId, c.multiMonoSupport, c.midiNodes, c.meters,
                         c.sideChainInput, c.auxOutputStems);
    }

    static bool operator== (const ComponentDescriptor& a, const ComponentDescriptor& b)
    {
        return fieldsOf (a) == fieldsOf (b);
    }

    // Spells a code with its first character taken from the top byte, the reverse of
    // fourCharacterCode below, so a code packed from "jcbb" prints as jcbb.
    static std::string fourCharacters (juce::uint32 code)
    {
        return { (char) (code >> 24), (char) (code >> 16), (char) (code >> 8), (char) code };
    }

    // GoogleTest finds PrintTo by argument-dependent lookup, which is why it sits in the
    // descriptor's namespace; without it a failed comparison would print raw bytes.
    static void PrintTo (const ComponentDescriptor& c, std::ostream* out)
    {
        *out << "(" << nameOf (c.inputStemFormat) << " -> " << nameOf (c.outputStemFormat)
             << ", maker " << fourCharacters (c.manufacturerId) << ", product " << fourCharacters (c.productId)
             << ", Native " << fourCharacters (c.nativePluginId) << ", AudioSuite " << fourCharacters (c.audioSuitePluginId)
             << ", bypass " << c.canBypass << ", multi-mono " << c.multiMonoSupport
             << ", MIDI nodes " << c.midiNodes << ", meters " << c.meters
             << ", side-chain " << c.sideChainInput << ", aux outputs " << c.auxOutputStems << ")";
    }
}

namespace ferrowen::test
{
    using namespace ferrowen::aax;

    namespace
    {
        // Packs the first character into bits 24 to 31 and the fourth into bits 0 to 7. Each char
        // goes through uint8 first, so a character above 127 cannot sign-extend over the higher
        // bytes. The array reference takes only a literal of four characters plus its terminator.
        constexpr juce::uint32 fourCharacterCode (const char (&text)[5])
        {
            return (juce::uint32) (juce::uint8) text[0] << 24 | (juce::uint32) (juce::uint8) text[1] << 16
                 | (juce::uint32) (juce::uint8) text[2] << 8 | (juce::uint32) (juce::uint8) text[3];
        }

        // Every expected descriptor shares these values and differs only in its stem format, which
        // is the same on input and output, and in its Native and AudioSuite ids.
        ComponentDescriptor expectedComponent (StemFormat format, const char (&nativeId)[5], const char (&audioSuiteId)[5])
        {
            ComponentDescriptor c;
            c.manufacturerId = makerCode;
            c.productId = pluginCode;
            c.canBypass = true;
            c.inputStemFormat = format;
            c.outputStemFormat = format;
            c.nativePluginId = fourCharacterCode (nativeId);
            c.audioSuitePluginId = fourCharacterCode (audioSuiteId);
            c.multiMonoSupport = true;
            c.midiNodes = 0;
            c.meters = 0;
            c.sideChainInput = false;
            c.auxOutputStems = 0;
            return c;
        }
    }

    TEST (AaxEffectDescription, IsTheWholeExpectedTable)
    {
        const auto description = describeEffect();

        EXPECT_EQ (description.effectIdentifier, expectedAaxIdentifier);
        EXPECT_EQ (description.manufacturerName, expectedVendor);
        EXPECT_EQ (description.packageNames, juce::StringArray ({ expectedName, expectedName }));
        EXPECT_EQ (description.packageVersion, expectedVersionCode);
        EXPECT_EQ (description.effectNames, juce::StringArray ({ expectedName }));
        EXPECT_EQ (description.category, expectedAaxCategory);
        EXPECT_FALSE (description.hostGeneratedGui);
        EXPECT_TRUE (description.pageTableFile.isEmpty());

        // Inputs in the outer loop: mono to mono comes first. A mono input with
        // a stereo output, and every larger layout, get no descriptor.
        const std::vector<ComponentDescriptor> expectedComponents {
            expectedComponent (StemFormat::mono, "jcbb", "jybb"),
            expectedComponent (StemFormat::stereo, "jccc", "jycc"),
        };
        // Vector equality is ordered, so the right descriptors in another order, or one extra or
        // missing, also fail.
        EXPECT_EQ (description.components, expectedComponents);
    }
}
