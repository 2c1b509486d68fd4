// Hostile values and texts handed to the module's parameters through the raw
// VST3 interfaces, as hosts and conformance validators hand them: to the edit
// controller's conversions and edits and to process(), for every parameter the
// controller lists and for IDs it does not know.
#include "FuzzSettings.h"
#include "StateHosting.h"
#include "Vst3Ids.h"
#include "Watchdog.h"

#include "support/StateMutations.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace ferrowen::test
{
    using namespace Steinberg;
    using mutations::pick;

    namespace
    {
        // Enough rounds to meet each kind of hostile value in every role many
        // times; FERROWEN_PARAMETER_FUZZ_ROUNDS and FERROWEN_PARAMETER_FUZZ_SEED
        // run others.
        constexpr int defaultRounds = 3000;
        constexpr unsigned defaultSeed = 20261213;

        constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
        constexpr auto inf = std::numeric_limits<double>::infinity();

        const double hostileValues[] {
            nan, -nan, std::numeric_limits<double>::signaling_NaN(), inf, -inf,
            -1.0, 2.0, 0.0, -0.0,
            std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(), DBL_MIN,
            static_cast<double> (std::numeric_limits<float>::denorm_min()), FLT_MIN / 2.0,
            DBL_MAX, -DBL_MAX, static_cast<double> (FLT_MAX) * 2.0,
            1.0 - DBL_EPSILON / 2.0, 1.0 + DBL_EPSILON, 1e-300, -1e-300, 0.5,
        };

        using Text = std::u16string;

        // Numbers, names and units in reach of the plug-in's readers, with the
        // ones that read as no number, as infinities or out of every range.
        const Text hostileTexts[] {
            u"", u"nan", u"-nan", u"NaN", u"NAN(123)", u"inf", u"-inf", u"Infinity", u"-INF",
            u"1e39", u"-1e39", u"1e-45", u"-1e-45", u"1e308", u"1e309", u"-1e309", u"1e-400",
            u"0x7fffffff", u"4294967296", u"-2147483649", u"9223372036854775808",
            u"1e999999999999", u"1e-999999999999", u"0e999999999", u".", u"-", u"+", u"e5", u"-.e",
            u"nan Hz", u"inf Hz", u"1e39 Hz", u"nan kHz", u"inf kHz", u"-inf kHz", u"1e39 kHz", u"1e36kHz",
            u"kHz", u"Hz", u"z", u"440Hz", u"OFF", u"off", u"On", u"yes", u"TRUE", u"1/4 D", u"1/0",
            u" \t\n", u"\x01\x02\x7f", u"1\x01" u"2", u"4\r\n4",
            Text (127, u'9'), u"0." + Text (125, u'0'), u"1e" + Text (125, u'9'), u"-" + Text (126, u'1'),
            Text (127, u'x'),
        };

        // Units anywhere in UTF-16, weighted towards the ones that trip readers:
        // digits and number letters, controls, lone surrogates and non-characters.
        char16_t anyUnit (std::mt19937& random)
        {
            static const Text numberUnits = u"0123456789.,eE+-naifNAIF kHzOF/TD%";

            switch (pick (random, 5))
            {
                case 0:
                case 1:  return numberUnits[pick (random, numberUnits.size() - 1)];
                case 2:  return static_cast<char16_t> (1 + pick (random, 30));
                case 3:  return static_cast<char16_t> (0xd800 + pick (random, 0x3ff));
                case 4:  return static_cast<char16_t> (0xdc00 + pick (random, 0x3ff));
                default: return static_cast<char16_t> (1 + pick (random, 0xfffe));
            }
        }

        Text anyText (std::mt19937& random)
        {
            Text text (pick (random, 127), u' ');

            for (auto& unit : text)
                unit = anyUnit (random);

            return text;
        }

        // A host's text buffer holding the text, cut to the 127 units it has room for.
        struct HostText
        {
            explicit HostText (const Text& text)
            {
                const auto length = std::min<size_t> (text.size(), 127);
                std::copy_n (text.begin(), length, units);
                units[length] = 0;
            }

            Vst::String128 units {};
        };

        // What the plug-in wrote into a buffer the host filled with non-zero
        // units: the text before the terminator, or nothing if the 128 units
        // hold none.
        std::optional<Text> writtenText (const Vst::String128 buffer)
        {
            for (size_t i = 0; i < 128; ++i)
                if (buffer[i] == 0)
                    return Text (buffer, buffer + i);

            return std::nullopt;
        }

        std::string printable (const Text& text)
        {
            std::ostringstream out;
            out << '"';

            for (auto unit : text)
            {
                if (unit >= 0x20 && unit < 0x7f && unit != '\\')
                    out << static_cast<char> (unit);
                else
                    out << "\\u" << std::hex << std::setw (4) << std::setfill ('0') << static_cast<unsigned> (unit) << std::dec;
            }

            out << '"';
            return out.str();
        }

        bool namesNoNumber (const Text& text)
        {
            std::string lower;

            for (auto unit : text)
                lower += unit < 0x80 ? static_cast<char> (std::tolower (static_cast<int> (unit))) : '?';

            return lower.find ("nan") != std::string::npos || lower.find ("inf") != std::string::npos;
        }

        std::string describe (double value)
        {
            std::ostringstream out;
            out << std::setprecision (17) << value << (std::signbit (value) && std::isnan (value) ? " (negative)" : "");
            return out.str();
        }

        bool isNormalised (double value) { return std::isfinite (value) && value >= 0.0 && value <= 1.0; }

        // The controller's text for a normalised value: terminated within its
        // 128 units and naming a number, if the controller answers at all.
        ::testing::AssertionResult writesSoundText (Vst::IEditController& controller, Vst::ParamID id, double value)
        {
            Vst::String128 buffer;
            std::fill (std::begin (buffer), std::end (buffer), u'\xfffe');

            if (controller.getParamStringByValue (id, value, buffer) != kResultOk)
                return ::testing::AssertionSuccess();

            const auto text = writtenText (buffer);

            if (! text.has_value())
                return ::testing::AssertionFailure() << "text for " << describe (value) << " not terminated";

            if (namesNoNumber (*text))
                return ::testing::AssertionFailure() << "text for " << describe (value) << ": " << printable (*text);

            return ::testing::AssertionSuccess();
        }

        // The controller's value for a text, if it accepts it: normalised.
        ::testing::AssertionResult readsSoundValue (Vst::IEditController& controller, Vst::ParamID id, const Text& text)
        {
            HostText hostText (text);
            Vst::ParamValue value = -123.0;

            if (controller.getParamValueByString (id, hostText.units, value) != kResultOk || isNormalised (value))
                return ::testing::AssertionSuccess();

            return ::testing::AssertionFailure() << printable (text) << " accepted as " << describe (value);
        }

        // JUCE's plain values are its normalised ones: both conversions hand
        // the value back as it is. A finite value must stay finite.
        ::testing::AssertionResult convertsSoundly (Vst::IEditController& controller, Vst::ParamID id, double value)
        {
            const auto plain = controller.normalizedParamToPlain (id, value);
            const auto normalised = controller.plainParamToNormalized (id, value);

            if (! std::isfinite (value) || (std::isfinite (plain) && std::isfinite (normalised)))
                return ::testing::AssertionSuccess();

            return ::testing::AssertionFailure() << describe (value) << " converted to plain " << describe (plain)
                                                 << ", to normalised " << describe (normalised);
        }

        Text displayText (Vst::IEditController& controller, Vst::ParamID id)
        {
            Vst::String128 buffer {};
            controller.getParamStringByValue (id, controller.getParamNormalized (id), buffer);
            return writtenText (buffer).value_or (u"(not terminated)");
        }

        struct Listed
        {
            Vst::ParamID id;
            int32 stepCount;
        };

        std::vector<Listed> listedParameters (Vst::IEditController& controller)
        {
            std::vector<Listed> listed;

            for (int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                EXPECT_EQ (controller.getParameterInfo (i, info), kResultOk);
                listed.push_back ({ info.id, info.stepCount });
            }

            return listed;
        }

        // A hostile value, a value in 0..1, or one of the parameter's exact steps.
        double anyValue (std::mt19937& random, int32 stepCount)
        {
            switch (pick (random, 2))
            {
                case 0:  return hostileValues[pick (random, std::size (hostileValues) - 1)];
                case 1:  return std::uniform_real_distribution<double> (0.0, 1.0) (random);
                default: return stepCount > 0 ? static_cast<double> (pick (random, static_cast<size_t> (stepCount))) / stepCount
                                              : std::uniform_real_distribution<double> (0.0, 1.0) (random);
            }
        }

        // A sample offset in order or not, inside the block or not.
        int32 anyOffset (std::mt19937& random, int blockSize)
        {
            const int32 offsets[] { 0, -1, INT_MIN, blockSize, blockSize + 1, INT_MAX,
                                    static_cast<int32> (pick (random, static_cast<size_t> (std::max (blockSize, 1)))) };
            return offsets[pick (random, std::size (offsets) - 1)];
        }

        // Empty blocks, the prepared size, and blocks past it.
        int anyBlockSize (std::mt19937& random)
        {
            const int sizes[] { 0, 1, maximumBlockSize, maximumBlockSize + 1, 3 * maximumBlockSize,
                                1 + static_cast<int> (pick (random, maximumBlockSize - 1)) };
            return sizes[pick (random, std::size (sizes) - 1)];
        }
    }

    // Every listed parameter and unknown IDs take every hostile value through
    // each of the controller's conversions, and every hostile text and every
    // text the plug-in itself writes.
    TEST_F (HostedPluginTest, ControllerConvertsHostileValuesAndTextsSoundly)
    {
        const auto listed = listedParameters (*plugin->controller);
        ASSERT_GE (listed.size(), 6u);

        std::vector<Vst::ParamID> ids { 0xffffffff, 0 };
        std::vector<Text> texts (std::begin (hostileTexts), std::end (hostileTexts));

        for (const auto& parameter : listed)
        {
            ids.push_back (parameter.id);

            const auto divisions = parameter.stepCount > 0 ? parameter.stepCount : 100;

            for (int32 step = 0; step <= divisions; ++step)
            {
                const auto value = static_cast<double> (step) / divisions;
                Vst::String128 buffer {};

                if (plugin->controller->getParamStringByValue (parameter.id, value, buffer) == kResultOk)
                    texts.push_back (writtenText (buffer).value_or (u""));
            }
        }

        for (const auto id : ids)
        {
            SCOPED_TRACE (::testing::Message() << "parameter " << std::hex << id);

            for (const auto value : hostileValues)
            {
                EXPECT_TRUE (writesSoundText (*plugin->controller, id, value));
                EXPECT_TRUE (convertsSoundly (*plugin->controller, id, value));
            }

            for (const auto& text : texts)
                EXPECT_TRUE (readsSoundValue (*plugin->controller, id, text));
        }
    }

    // JUCE's client wrote "nan" and "nan Hz" for a value that is not a number;
    // a value that no parameter can hold has no text, and every finite one
    // still has its own.
    TEST_F (HostedPluginTest, ValuesThatAreNotFiniteHaveNoText)
    {
        const double values[] { nan, -nan, inf, -inf };

        for (const auto& parameter : listedParameters (*plugin->controller))
        {
            for (const auto value : values)
            {
                Vst::String128 buffer;
                std::fill (std::begin (buffer), std::end (buffer), u'x');
                EXPECT_EQ (plugin->controller->getParamStringByValue (parameter.id, value, buffer), kResultFalse)
                    << std::hex << parameter.id << " " << describe (value);
                EXPECT_EQ (buffer[0], 0) << std::hex << parameter.id << " " << describe (value);
            }

            Vst::String128 buffer {};
            EXPECT_EQ (plugin->controller->getParamStringByValue (parameter.id, 0.5, buffer), kResultOk);
            EXPECT_NE (buffer[0], 0) << std::hex << parameter.id;
        }
    }

    // JUCE's client copies each block into buffers of the prepared size, and
    // wrote past them for a longer one. A longer block plays as the blocks of
    // the prepared size it holds would, with its parameter changes, whether
    // the host keeps input and output apart or processes in place.
    TEST_F (HostedPluginTest, LongerBlocksPlayAsBlocksOfThePreparedSize)
    {
        const int lengths[] { maximumBlockSize + 1, 3 * maximumBlockSize, 1, 7 * maximumBlockSize + 5, maximumBlockSize };
        const auto mix = vst3ParameterIdOf (U"mix");

        for (const auto inPlace : { false, true })
        {
            SCOPED_TRACE (inPlace ? "in place" : "input and output apart");
            HostedPlugin split (*factory);
            ASSERT_TRUE (split.isReady());
            ASSERT_TRUE (startPlaying (*plugin) && startPlaying (split));
            TestSignal noise (5);

            for (size_t index = 0; index < std::size (lengths); ++index)
            {
                const auto length = lengths[index];
                SCOPED_TRACE (::testing::Message() << length << " samples");

                // A new mix for each block, so that a block whose changes are
                // lost plays and saves the previous one.
                const auto mixValue = 0.2 + 0.1 * static_cast<double> (index);
                plugin->queueProcessorChange (mix, mixValue);
                split.queueProcessorChange (mix, mixValue);

                auto block = noise.block (2, length, 1.0f);
                Channels whole (block);
                float* inputs[] { block[0].data(), block[1].data() };
                float* outputs[] { whole[0].data(), whole[1].data() };

                Vst::AudioBusBuffers inputBus, outputBus;
                inputBus.numChannels = outputBus.numChannels = 2;
                inputBus.channelBuffers32 = inPlace ? outputs : inputs;
                outputBus.channelBuffers32 = outputs;

                Vst::ProcessContext context {};
                context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kPlaying;
                context.sampleRate = 44100.0;
                context.tempo = 120.0;

                Vst::ProcessData data;
                data.processMode = Vst::kRealtime;
                data.symbolicSampleSize = Vst::kSample32;
                data.numSamples = length;
                data.numInputs = data.numOutputs = 1;
                data.inputs = &inputBus;
                data.outputs = &outputBus;
                data.inputParameterChanges = &plugin->nextBlockChanges();
                data.processContext = &context;

                ASSERT_EQ (plugin->processor->process (data), kResultOk);
                plugin->nextBlockChanges().clear();

                for (int start = 0; start < length; start += maximumBlockSize)
                {
                    const auto end = std::min (length, start + maximumBlockSize);
                    Channels part, output;

                    for (const auto& channel : block)
                        part.emplace_back (channel.begin() + start, channel.begin() + end);

                    ASSERT_TRUE (split.process (part, output, {}));

                    for (size_t channel = 0; channel < output.size(); ++channel)
                        ASSERT_TRUE (std::equal (output[channel].begin(), output[channel].end(), whole[channel].begin() + start))
                            << "channel " << channel << " from sample " << start;
                }

                EXPECT_EQ (plugin->saveState(), split.saveState());
            }
        }
    }

    // Blocks that JUCE's client cannot take: a negative length (which it
    // would convert to the largest one), a bus list missing while its count
    // says there are buses, a negative channel count (JUCE's client crashed on
    // each). And longer blocks with more buses or channels than a split holds.
    // Each plays silence and is answered as not processed, while its parameter
    // changes still reach the processor; the next block plays. A longer block
    // at the split's limits plays.
    TEST_F (HostedPluginTest, BlocksJuceCannotTakePlaySilenceAndKeepTheirChanges)
    {
        enum class Damage { none, noInputList, noOutputList, negativeOutputChannels };

        struct Case
        {
            int32 length;
            int32 numBuses;
            int32 channelsPerBus;
            Damage damage;
            tresult expected;
        };

        constexpr auto longer = maximumBlockSize + 1;
        const Case cases[] {
            { -1,              1,  2,   Damage::none,                   kResultFalse },
            { INT_MIN,         1,  2,   Damage::none,                   kResultFalse },
            { maximumBlockSize, 1, 2,   Damage::noInputList,            kResultFalse },
            { maximumBlockSize, 1, 2,   Damage::noOutputList,           kResultFalse },
            { maximumBlockSize, 1, 2,   Damage::negativeOutputChannels, kResultFalse },
            { longer,          1,  2,   Damage::negativeOutputChannels, kResultFalse },
            { longer,          1,  128, Damage::none,                   kResultOk },
            { longer,          1,  129, Damage::none,                   kResultFalse },
            { longer,          16, 8,   Damage::none,                   kResultOk },
            { longer,          16, 9,   Damage::none,                   kResultFalse },
            { longer,          17, 2,   Damage::none,                   kResultFalse },
        };

        const auto mix = vst3ParameterIdOf (U"mix");

        HostedPlugin checker (*factory);
        ASSERT_TRUE (checker.isReady());
        ASSERT_TRUE (startPlaying (*plugin));
        TestSignal noise (5);

        for (size_t index = 0; index < std::size (cases); ++index)
        {
            const auto& c = cases[index];
            SCOPED_TRACE (::testing::Message() << "case " << index << ": " << c.length << " samples, "
                                               << c.numBuses << " buses of " << c.channelsPerBus << " channels");

            // A new mix for each case, so that lost changes show.
            const auto mixValue = 0.15 + 0.07 * static_cast<double> (index);
            plugin->queueProcessorChange (mix, mixValue);

            const auto bufferLength = std::max (c.length, 16);
            auto input = noise.block (c.channelsPerBus, bufferLength, 1.0f);
            Channels output (static_cast<size_t> (c.channelsPerBus), std::vector<float> (static_cast<size_t> (bufferLength), 1.0f));
            std::vector<float*> inputs, outputs;

            for (auto& channel : input)  inputs.push_back (channel.data());
            for (auto& channel : output) outputs.push_back (channel.data());

            std::vector<Vst::AudioBusBuffers> inputBuses ((size_t) c.numBuses), outputBuses ((size_t) c.numBuses);

            for (auto& bus : inputBuses)
            {
                bus.numChannels = c.channelsPerBus;
                bus.channelBuffers32 = inputs.data();
            }

            for (auto& bus : outputBuses)
            {
                bus.numChannels = c.channelsPerBus;
                bus.channelBuffers32 = outputs.data();
            }

            if (c.damage == Damage::negativeOutputChannels)
                outputBuses.back().numChannels = -1;

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = c.length;
            data.numInputs = data.numOutputs = c.numBuses;
            data.inputs = c.damage == Damage::noInputList ? nullptr : inputBuses.data();
            data.outputs = c.damage == Damage::noOutputList ? nullptr : outputBuses.data();
            data.inputParameterChanges = &plugin->nextBlockChanges();

            EXPECT_EQ (plugin->processor->process (data), c.expected);
            plugin->nextBlockChanges().clear();

            // With its buses intact, a refused block leaves silence where the host reads.
            if (c.expected == kResultFalse && c.damage == Damage::none)
            {
                for (const auto& channel : output)
                    EXPECT_TRUE (std::all_of (channel.begin(), channel.begin() + std::max (c.length, 0), [] (float sample) { return sample == 0.0f; }));
            }

            for (const auto& channel : output)
                EXPECT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float sample) { return std::isfinite (sample); }));

            checker.restoreState (plugin->saveState());
            EXPECT_NEAR (checker.controller->getParamNormalized (mix), mixValue, 1e-6);
            EXPECT_TRUE (playsFiniteAudio (*plugin, noise));
        }
    }

    // Seeded rounds of hostile values and texts: conversions on the
    // controller; host edits on the controller with the same points handed to
    // process() in queues of several points at any offsets, with queues for
    // unknown IDs, in blocks of any size. The controller holds normalised
    // values throughout and the audio stays finite. After each round the
    // instance still plays finite audio, its save restores into an instance
    // holding other values that saves the same bytes, and each parameter shows
    // there the text it shows here: what the processor holds is what the host
    // reads back.
    TEST_F (HostedPluginTest, HostileParameterRoundsLeaveTheInstanceSound)
    {
        const auto seed = static_cast<unsigned> (fromEnvironment ("FERROWEN_PARAMETER_FUZZ_SEED", defaultSeed));
        const auto rounds = fromEnvironment ("FERROWEN_PARAMETER_FUZZ_ROUNDS", defaultRounds);

        HostedPlugin checker (*factory);
        ASSERT_TRUE (checker.isReady());
        ASSERT_TRUE (startPlaying (*plugin));

        const auto listed = listedParameters (*plugin->controller);
        auto& controller = *plugin->controller;
        TestSignal noise (3);
        Watchdog watchdog (fuzzRoundLimit);
        std::mt19937 random (seed);
        int hostileEdits = 0, refusedEdits = 0, emptyBlocks = 0, oversizedBlocks = 0;

        for (int round = 0; round < rounds; ++round)
        {
            const auto description = "seed " + std::to_string (seed) + ", round " + std::to_string (round);
            SCOPED_TRACE (description);
            watchdog.start (description);

            auto conversionTargets = listed;
            conversionTargets.push_back ({ 0xffffffff, 0 });
            conversionTargets.push_back ({ static_cast<Vst::ParamID> (random()), 0 });

            for (const auto& [id, stepCount] : conversionTargets)
            {
                ASSERT_TRUE (writesSoundText (controller, id, anyValue (random, stepCount))) << std::hex << id;
                ASSERT_TRUE (readsSoundValue (controller, id, anyText (random))) << std::hex << id;
                ASSERT_TRUE (convertsSoundly (controller, id, anyValue (random, stepCount))) << std::hex << id;
            }

            // A host's edits on the controller go to the processor with the
            // next block, point by point as automation plays them.
            const auto blockSize = anyBlockSize (random);
            auto& changes = plugin->nextBlockChanges();

            for (const auto& [id, stepCount] : listed)
            {
                if (pick (random, 1) == 0)
                    continue;

                int32 queueIndex = 0, pointIndex = 0;
                auto* queue = changes.addParameterData (id, queueIndex);

                for (auto points = pick (random, 3); points > 0; --points)
                {
                    const auto value = anyValue (random, stepCount);
                    queue->addPoint (anyOffset (random, blockSize), value, pointIndex);
                    const auto result = controller.setParamNormalized (id, value);
                    hostileEdits += isNormalised (value) ? 0 : 1;
                    refusedEdits += result == kResultOk ? 0 : 1;
                    ASSERT_TRUE (isNormalised (controller.getParamNormalized (id))) << std::hex << id << " after " << describe (value);
                }
            }

            for (auto unknown = pick (random, 2); unknown > 0; --unknown)
            {
                const auto id = pick (random, 1) == 0 ? Vst::ParamID (0xffffffff) : static_cast<Vst::ParamID> (random());
                int32 queueIndex = 0, pointIndex = 0;
                changes.addParameterData (id, queueIndex)->addPoint (anyOffset (random, blockSize), anyValue (random, 0), pointIndex);
                controller.setParamNormalized (id, anyValue (random, 0));
            }

            emptyBlocks += blockSize == 0 ? 1 : 0;
            oversizedBlocks += blockSize > maximumBlockSize ? 1 : 0;
            Transport transport;
            transport.playing = pick (random, 1) == 0;
            Channels output;
            ASSERT_TRUE (plugin->process (noise.block (2, blockSize, 1.0f), output, transport)) << blockSize << " samples";

            for (const auto& channel : output)
                for (const auto sample : channel)
                    ASSERT_TRUE (std::isfinite (sample)) << blockSize << " samples";

            ASSERT_TRUE (playsFiniteAudio (*plugin, noise));
            ASSERT_TRUE (playsFiniteAudio (*plugin, noise));

            const auto save = plugin->saveState();
            setHostValues (checker, otherThan (hostValues (*plugin)));
            checker.restoreState (save);
            ASSERT_EQ (checker.saveState(), save);

            for (const auto& [id, stepCount] : listed)
                ASSERT_EQ (printable (displayText (*checker.controller, id)), printable (displayText (controller, id)))
                    << std::hex << id << " holds " << describe (controller.getParamNormalized (id));

            watchdog.stop();
        }

        std::cout << rounds << " rounds over " << listed.size() << " listed parameters: "
                  << hostileEdits << " edits outside 0..1 (" << refusedEdits << " refused), "
                  << emptyBlocks << " empty blocks, " << oversizedBlocks << " past the prepared size\n";
    }
}
