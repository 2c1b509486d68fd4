#include "ChunkedStream.h"
#include "StateHosting.h"
#include "Vst3Ids.h"
#include "Watchdog.h"

#include "support/StateMutations.h"

#include <pluginterfaces/vst/ivstchannelcontextinfo.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <limits>
#include <string>

namespace ferrowen::test
{
    using namespace Steinberg;

    namespace
    {
        // Normalised values of the five parameters and the bypass, as a host sets them.
        const std::vector<Vst::ParamValue> savedValues { 0.5, 3.0 / 19.0, 0.0, 0.25, 0.4, 1.0 };
        const std::vector<Vst::ParamValue> heldValues { 0.3, 10.0 / 19.0, 1.0, 0.6, 0.7, 0.0 };
        constexpr size_t bypassIndex = 5;

        std::vector<char> blobOf (const std::string& text)
        {
            std::vector<char> blob { 'V', 'C', '2', '!' };

            for (int shift = 0; shift < 32; shift += 8)
                blob.push_back (static_cast<char> ((text.size() >> shift) & 0xff));

            blob.insert (blob.end(), text.begin(), text.end());
            blob.push_back (0);
            return blob;
        }

        // The text a host shows for each parameter: that of the value the controller holds.
        std::vector<std::u16string> displayTexts (HostedPlugin& plugin)
        {
            std::vector<std::u16string> texts;

            for (const auto id : parameterIds (plugin))
            {
                Vst::String128 text {};
                plugin.controller->getParamStringByValue (id, plugin.controller->getParamNormalized (id), text);
                texts.emplace_back (reinterpret_cast<const char16_t*> (text));
            }

            return texts;
        }

        // Two instances: one that saved a state, and one, switched on and
        // playing, that holds other values and takes states in.
        class Vst3StateTest : public RawHostTest
        {
        protected:
            void SetUp() override
            {
                RawHostTest::SetUp();
                ASSERT_FALSE (HasFatalFailure());

                saver = std::make_unique<HostedPlugin> (*factory);
                target = std::make_unique<HostedPlugin> (*factory);
                ASSERT_TRUE (saver->isReady() && target->isReady());

                // The values as the instances hold them after a restore, on their
                // parameters' steps.
                setHostValues (*saver, savedValues);
                savedState = saver->saveState();
                saver->restoreState (savedState);
                saved = hostValues (*saver);

                setHostValues (*target, heldValues);
                heldState = target->saveState();
                target->restoreState (heldState);
                held = hostValues (*target);

                ASSERT_TRUE (startPlaying (*target));
            }

            // The values a state left the target with; the target goes back to
            // its own values first.
            std::vector<Vst::ParamValue> valuesAfterLoading (IBStream& stream, const std::vector<char>& state, tresult expected = kResultTrue)
            {
                EXPECT_EQ (target->restoreState (heldState), kResultTrue);
                EXPECT_EQ (target->restoreState (stream, state), expected);
                EXPECT_TRUE (playsFiniteAudio (*target, noise));
                return hostValues (*target);
            }

            std::vector<Vst::ParamValue> valuesAfterLoading (const std::vector<char>& state)
            {
                MemoryStream stream (state);
                return valuesAfterLoading (stream, state);
            }

            // The saved parameter values with the bypass the target held.
            std::vector<Vst::ParamValue> savedWithHeldBypass() const
            {
                auto values = saved;
                values[bypassIndex] = held[bypassIndex];
                return values;
            }

            std::unique_ptr<HostedPlugin> saver, target;
            TestSignal noise { 1 };
            std::vector<char> savedState, heldState;
            std::vector<Vst::ParamValue> saved, held;
            Watchdog watchdog { std::chrono::seconds (20) };
        };
    }

    // JUCE's client subtracted the private-data size from the state's size
    // unchecked and read far outside the state. A trailer that does not fit
    // counts as none: the parameters restore from the processor's blob, the
    // bypass stays as it was.
    TEST_F (Vst3StateTest, TrailerThatDoesNotFitCountsAsNone)
    {
        const auto size = savedState.size();
        const std::pair<const char*, std::uint64_t> sizes[] {
            { "0x7fffffff", 0x7fffffff },
            { "one byte more than there is", size - 30 },
            { "the whole state", size },
            { "2^63", std::uint64_t (1) << 63 },
            { "2^64 - 1", std::numeric_limits<std::uint64_t>::max() },
        };

        for (const auto& [name, privateSize] : sizes)
        {
            watchdog.start (std::string ("trailer naming private data of ") + name);
            EXPECT_EQ (valuesAfterLoading (withPrivateSize (savedState, privateSize)), savedWithHeldBypass()) << name;
            watchdog.stop();
        }

        EXPECT_EQ (valuesAfterLoading (savedState), saved) << "the trailer as written";
    }

    // JUCE reads the private data with counts and sizes taken from it unchecked:
    // it looped for minutes, reserved or allocated gigabytes, or overflowed the
    // stack. Private data that does not read within its size counts as none.
    TEST_F (Vst3StateTest, PrivateDataThatDoesNotReadWithinItsSizeCountsAsNone)
    {
        const std::string type ("JUCEPrivateData\0", 16);
        const std::string bypass ("Bypass\0", 7);
        const std::string mostPositive ("\x04\xff\xff\xff\x7f", 5);
        const std::string none (1, '\0');
        const std::string one ("\x01\x01", 2);

        const std::pair<const char*, std::string> cases[] {
            { "2^31 - 1 properties", type + mostPositive },
            { "2^31 - 1 children", type + none + mostPositive },
            { "a binary property of 2 GB", type + one + bypass + mostPositive + "\x08" },
            { "an array of 2^31 - 1 elements", type + one + bypass + std::string ("\x01\x05\x07", 3) + mostPositive },
            { "children nested 100000 deep", mutations::repeated (std::string ("a\0", 2) + none + one, 100000) },
            { "a property without its value", type + one + bypass },
        };

        for (const auto& [name, privateData] : cases)
        {
            watchdog.start (std::string ("private data with ") + name);
            EXPECT_EQ (valuesAfterLoading (withPrivateData (savedState, privateData)), savedWithHeldBypass()) << name;
            watchdog.stop();
        }
    }

    // JUCE's XML reader loops for ever, recurses until the stack overflows,
    // reads past the text, or takes minutes on these; they are refused before
    // it sees them.
    TEST_F (Vst3StateTest, DocumentsThatJucesReaderCannotTakeChangeNothing)
    {
        const std::pair<const char*, std::string> texts[] {
            { "processing instruction before text", "<PARAMETERS><?pi x?>t</PARAMETERS>" },
            { "processing instruction before a character reference", "<PARAMETERS><?pi x?>&#0;</PARAMETERS>" },
            { "self-referencing entity",
              R"(<!DOCTYPE PARAMETERS [<!ENTITY e "&xe;">]><PARAMETERS><PARAM id="mix" value="&e;"/></PARAMETERS>)" },
            { "text ending in a cut character reference", R"(<PARAMETERS><PARAM id="mix" value="3"/>&#x)" },
            { "an attribute value of 2,000,000 references",
              R"(<PARAMETERS><PARAM id="mix" value="3" note=")" + mutations::repeated ("&lt;", 2000000) + R"("/></PARAMETERS>)" },
        };

        for (const auto& [name, text] : texts)
        {
            watchdog.start (name);
            EXPECT_EQ (valuesAfterLoading (blobOf (text)), held) << name;
            watchdog.stop();
        }
    }

    // JUCE's client wrote every chunk of a stream that reports its size to the
    // start of its buffer, so a state handed over piecemeal was lost while
    // setState answered kResultOk. A stream may also answer a read that hands
    // bytes over with another result than kResultOk; only a read that hands
    // nothing over ends it.
    TEST_F (Vst3StateTest, StatesHandedOverInChunksRestoreWhole)
    {
        struct Delivery
        {
            const char* name;
            int chunkSize;
            bool offersSize;
            Steinberg::int64 reportedSize;
            tresult answer = kResultOk;
        };

        const auto size = static_cast<Steinberg::int64> (savedState.size());
        const Delivery deliveries[] {
            { "1-byte chunks, sized", 1, true, -1 },
            { "100-byte chunks, sized", 100, true, -1 },
            { "4096-byte chunks, sized", 4096, true, -1 },
            { "1-byte chunks, unsized", 1, false, -1 },
            { "random chunks, sized at half", 0, true, size / 2 },
            { "100-byte chunks, sized at double", 100, true, size * 2 },
            { "100-byte chunks, sized, answered kResultFalse", 100, true, -1, kResultFalse },
            { "1-byte chunks, unsized, answered kResultFalse", 1, false, -1, kResultFalse },
            { "7-byte chunks, sized, answered kInternalError", 7, true, -1, kInternalError },
        };

        for (const auto& delivery : deliveries)
        {
            ChunkedStream stream (savedState, delivery.chunkSize, delivery.offersSize, delivery.reportedSize, delivery.answer);
            EXPECT_EQ (valuesAfterLoading (stream, savedState), saved) << delivery.name;
            EXPECT_EQ (target->saveState(), savedState) << delivery.name;
        }
    }

    // However the stream answers its reads: the size limit also ends one that
    // keeps handing bytes over.
    TEST_F (Vst3StateTest, EmptyOrOversizedStreamsChangeNothing)
    {
        const std::vector<char> oversized ((16 << 20) + 1, 'x');

        for (const auto answer : { kResultOk, kResultFalse })
        {
            ChunkedStream empty ({}, 1 << 16, false, -1, answer);
            EXPECT_EQ (valuesAfterLoading (empty, {}, kResultFalse), held) << answer;

            ChunkedStream stream (oversized, 1 << 16, true, -1, answer);
            EXPECT_EQ (valuesAfterLoading (stream, oversized, kResultFalse), held) << answer;
        }
    }

    // A value that is not finite from the host, through process() or to the
    // controller, leaves every parameter, the bypass included, where it was:
    // in the audio, in the save, and in what the controller answers and shows.
    // JUCE's limiting to 0..1 passes NaN on; its bypass parameter took it as
    // off, and its controller kept it for the host to read back.
    TEST_F (Vst3StateTest, NonFiniteValuesFromTheHostChangeNothing)
    {
        const Vst::ParamValue nonFinite[] {
            std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
        };

        const auto ids = parameterIds (*target);
        ASSERT_EQ (ids.size(), 6u);

        const auto describe = [] (double bypass, Vst::ParamID id, double value)
        {
            return "bypass " + std::to_string (bypass) + ", parameter " + std::to_string (id) + ", value " + std::to_string (value);
        };

        // Playing: the host's changes reach the processor through process() only.
        for (const auto bypass : { 0.0, 1.0 })
        {
            ASSERT_TRUE (target->setParameter (bypassParameterId, bypass));
            ASSERT_TRUE (playsFiniteAudio (*target, noise));
            const auto state = target->saveState();
            const auto values = hostValues (*target);

            for (const auto id : ids)
            {
                for (const auto value : nonFinite)
                {
                    const auto context = describe (bypass, id, value);
                    ASSERT_EQ (target->restoreState (state), kResultTrue);
                    target->queueProcessorChange (id, value);
                    EXPECT_TRUE (playsFiniteAudio (*target, noise, 256)) << context;
                    EXPECT_TRUE (playsFiniteAudio (*target, noise, 256)) << context;
                    EXPECT_EQ (target->saveState(), state) << context;

                    // The controller following the component, as after a restore.
                    MemoryStream forController (state);
                    target->controller->setComponentState (&forController);
                    EXPECT_EQ (hostValues (*target), values) << context;
                }
            }
        }

        // Stopped: the controller's edits reach the processor.
        HostedPlugin idle (*factory);
        ASSERT_TRUE (idle.isReady());
        setHostValues (idle, heldValues);

        for (const auto bypass : { 0.0, 1.0 })
        {
            // The values as a restore leaves them, which each case starts from.
            ASSERT_EQ (idle.controller->setParamNormalized (bypassParameterId, bypass), kResultOk);
            const auto state = idle.saveState();
            ASSERT_EQ (idle.restoreState (state), kResultTrue);
            const auto values = hostValues (idle);
            const auto texts = displayTexts (idle);

            for (const auto id : ids)
            {
                for (const auto value : nonFinite)
                {
                    const auto context = describe (bypass, id, value);
                    ASSERT_EQ (idle.restoreState (state), kResultTrue);
                    EXPECT_EQ (idle.controller->setParamNormalized (id, value), kResultFalse) << context;
                    EXPECT_EQ (hostValues (idle), values) << context;
                    EXPECT_EQ (displayTexts (idle), texts) << context;
                    EXPECT_EQ (idle.saveState(), state) << context;
                }
            }
        }

        ASSERT_TRUE (startPlaying (idle));
        EXPECT_TRUE (playsFiniteAudio (idle, noise));
    }

    // Within a block, a parameter takes the last finite value the host sent,
    // and a change beside a non-finite one still lands.
    TEST_F (Vst3StateTest, ABlockTakesTheLastFiniteValueOfEachParameter)
    {
        const auto mix = vst3ParameterIdOf (U"mix");
        const auto timeFree = vst3ParameterIdOf (U"timeFree");
        const auto filter = vst3ParameterIdOf (U"filter");
        const auto notANumber = std::numeric_limits<double>::quiet_NaN();

        HostedPlugin reference (*factory);
        ASSERT_TRUE (reference.isReady());
        setHostValues (reference, heldValues);
        ASSERT_TRUE (startPlaying (reference));
        reference.queueProcessorChange (mix, 0.85);
        reference.queueProcessorChange (timeFree, 0.9);
        ASSERT_TRUE (playsFiniteAudio (reference, noise));

        target->queueProcessorChange (mix, 0.2);
        target->queueProcessorChange (mix, 0.85);
        target->queueProcessorChange (mix, notANumber);
        target->queueProcessorChange (filter, notANumber);
        target->queueProcessorChange (timeFree, 0.9);
        ASSERT_TRUE (playsFiniteAudio (*target, noise));

        EXPECT_EQ (target->saveState(), reference.saveState());
    }

    // The component and the controller are JUCE's classes with a few methods
    // overridden: however a host reaches either, it is one object.
    TEST_F (Vst3StateTest, EveryInterfaceOfTheComponentOrControllerLeadsToOneObject)
    {
        const std::vector<const TUID*> componentInterfaces {
            &FUnknown_iid, &IPluginBase_iid, &Vst::IComponent_iid, &Vst::IAudioProcessor_iid,
            &Vst::IUnitInfo_iid, &Vst::IConnectionPoint_iid, &Vst::IProcessContextRequirements_iid,
        };
        const std::vector<const TUID*> controllerInterfaces {
            &FUnknown_iid, &IPluginBase_iid, &Vst::IEditController_iid, &Vst::IEditController2_iid,
            &Vst::IUnitInfo_iid, &Vst::IConnectionPoint_iid, &Vst::IMidiMapping_iid, &Vst::ChannelContext::IInfoListener_iid,
        };
        const std::pair<FUnknown*, const std::vector<const TUID*>&> objects[] {
            { target->component, componentInterfaces },
            { target->controller, controllerInterfaces },
        };

        for (const auto& [object, interfaces] : objects)
        {
            const auto identity = queryAs<FUnknown> (object, FUnknown_iid);
            ASSERT_NE (identity, nullptr);

            for (const auto* first : interfaces)
            {
                const auto reached = queryAs<FUnknown> (object, *first);
                ASSERT_NE (reached, nullptr);
                EXPECT_EQ (queryAs<FUnknown> (reached, FUnknown_iid).get(), identity.get());

                for (const auto* second : interfaces)
                    EXPECT_EQ (queryAs<FUnknown> (reached, *second).get(), queryAs<FUnknown> (object, *second).get());
            }
        }
    }
}
