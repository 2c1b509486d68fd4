/*
 * Pins down the text each parameter shows a host and the value each typed text turns into, on two
 * levels. DirectConversions swaps a float parameter's range so that a probe value reaches the
 * value-to-text function untouched and the text-to-value result is caught before any snapping or
 * limiting; expectTexts and expectValues run tables through it. expectTypedTexts goes through the
 * unmodified parameter instead, so JUCE's snapping and limiting apply as they do for a host. The
 * remaining tests cover round trips, resolution, length handling and that no typed text yields
 * not-a-number.
 */
#include "support/TestHelpers.h"

#include <cmath>
#include <limits>

using namespace ferrowen::test;

namespace
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

    // Dereferences the lookup result, so the ID must name a parameter in the processor's tree; the
    // parameter comes back as the base type hosts call.
    juce::AudioProcessorParameter& hostParameter (MGFerrowenReverseEffectAudioProcessor& processor, const juce::String& id)
    {
        return *processor.parameters.getParameter (id);
    }

    // Reaches a parameter's two conversions without JUCE's snapping and limiting
    // around them: the parameter's range is swapped for one that hands the probe
    // value straight to the value-to-text conversion and records what the
    // text-to-value conversion returned. Only for a processor used for nothing else.
    class DirectConversions
    {
    public:
        // A reference dynamic_cast throws std::bad_cast for any parameter that is not a float
        // parameter, so only float parameters can be probed this way.
        DirectConversions (MGFerrowenReverseEffectAudioProcessor& processor, const juce::String& id)
            : parameter (dynamic_cast<juce::AudioParameterFloat&> (hostParameter (processor, id)))
        {
            // The new range keeps start and end, but its from-normalised function ignores its
            // input and returns handedOver, its to-normalised function stores what it receives in
            // converted and returns 0, and its snap function returns the value unchanged, so
            // nothing alters the probe on the way.
            parameter.range = juce::NormalisableRange<float> (
                parameter.range.start, parameter.range.end,
                [this] (float, float, float) { return handedOver; },
                [this] (float, float, float value) { converted = value; return 0.0f; },
                [] (float, float, float value) { return value; });
        }

        // The normalised 0 passed on is ignored, because the swapped range turns any normalised
        // value into handedOver, so the text is the value-to-text answer for exactly the probe
        // value.
        juce::String text (float value, int maximumLength = 128)
        {
            handedOver = value;
            return asHostSeesIt().getText (0.0f, maximumLength);
        }

        // converted is reset to not-a-number first, so a call that never reached the swapped range
        // shows up as NaN instead of the previous case's value; the normalised result is discarded
        // because the range always returns 0.
        float value (const juce::String& text)
        {
            converted = notANumber;
            asHostSeesIt().getValueForText (text);
            return converted;
        }

    private:
        juce::AudioProcessorParameter& asHostSeesIt() { return parameter; }

        juce::AudioParameterFloat& parameter;
        float handedOver = 0.0f;
        float converted = 0.0f;
    };

    struct ValueToText
    {
        float value;
        const char* text;
    };

    struct TextToValue
    {
        const char* text;
        float value;
    };

    // A typed text as JUCE applies it (conversion, snapping, limiting), shown again.
    struct TypedText
    {
        const char* typed;
        const char* shown;
    };

    // Each table gets a processor of its own, because DirectConversions leaves the parameter's
    // range replaced.
    void expectTexts (const char* id, std::initializer_list<ValueToText> cases)
    {
        MGFerrowenReverseEffectAudioProcessor processor;
        DirectConversions conversions (processor, id);

        for (const auto& c : cases)
            EXPECT_EQ (conversions.text (c.value), juce::String (c.text)) << id << " value " << c.value;
    }

    void expectValues (const char* id, std::initializer_list<TextToValue> cases)
    {
        MGFerrowenReverseEffectAudioProcessor processor;
        DirectConversions conversions (processor, id);

        for (const auto& c : cases)
            EXPECT_EQ (conversions.value (c.text), c.value) << id << " text \"" << c.text << "\"";
    }

    // Round trips through the real parameter, e.g. timeFree "5000" is limited to the range end and
    // shown as "2000.00", and "199.6" snaps to the interval of 1 and shows "200.00".
    void expectTypedTexts (const char* id, std::initializer_list<TypedText> cases)
    {
        MGFerrowenReverseEffectAudioProcessor processor;
        auto& parameter = hostParameter (processor, id);

        for (const auto& c : cases)
            EXPECT_EQ (parameter.getText (parameter.getValueForText (c.typed), 128), juce::String (c.shown))
                << id << " typed \"" << c.typed << "\"";
    }
}

TEST (ParameterTexts, TimeFree)
{
    expectTexts ("timeFree", { { 20.0f, "20.00" }, { 200.0f, "200.00" }, { 2000.0f, "2000.00" } });

    // Leading spaces and trailing unit text are tolerated; unreadable, empty and not-a-number
    // texts give 0, while infinite texts pass through as infinity for JUCE's limiting to handle.
    expectValues ("timeFree", { { "150", 150.0f },
                                { "150 ms", 150.0f },
                                { "  42.5", 42.5f },
                                { "abc", 0.0f },
                                { "", 0.0f },
                                { "inf", infinity },
                                { "-inf", -infinity },
                                { "1e999", infinity },
                                { "nan", 0.0f },
                                { "-NaN", 0.0f } });

    // Infinities end at the range limits, and texts that read as 0 are limited up to the range
    // start of 20.
    expectTypedTexts ("timeFree", { { "150 ms", "150.00" },
                                    { "abc", "20.00" },
                                    { "5000", "2000.00" },
                                    { "199.6", "200.00" },
                                    { "inf", "2000.00" },
                                    { "-inf", "20.00" },
                                    { "nan", "20.00" } });
}

TEST (ParameterTexts, Division)
{
    // Fractional indices drop to the lower entry, 13.7 showing index 13's name, and out-of-range
    // indices, infinity and not-a-number land on the first or last entry as listed.
    expectTexts ("timeBpm", { { 0.0f, "1/64 T" },
                              { 13.0f, "1/4" },
                              { 13.7f, "1/4" },
                              { 18.0f, "1 BAR" },
                              { 19.0f, "2 BARS" },
                              // Never handed over by JUCE; kept inside the table.
                              { -1.0f, "1/64 T" },
                              { 25.0f, "2 BARS" },
                              { infinity, "2 BARS" },
                              { notANumber, "1/64 T" } });

    // A name is only matched exactly, same case and no extra spaces; anything else, including a
    // bare index such as "13", gives index 0.
    expectValues ("timeBpm", { { "1/4", 13.0f },
                               { "1/4 D", 14.0f },
                               { "2 BARS", 19.0f },
                               { "1/64 T", 0.0f },
                               { "1/4 d", 0.0f },
                               { "2 bars", 0.0f },
                               { "13", 0.0f },
                               { " 1/4", 0.0f },
                               { "1/4 ", 0.0f },
                               { "", 0.0f } });
}

TEST (ParameterTexts, EveryDivisionNameReadsBackAsItsIndexThroughJuce)
{
    MGFerrowenReverseEffectAudioProcessor processor;
    auto& parameter = hostParameter (processor, "timeBpm");
    // The same parameter seen through its ranged type, used to turn an index into a normalised
    // value and back, e.g. index 13 of 0..19 is 13/19.
    auto& ranged = *processor.parameters.getParameter ("timeBpm");

    for (int index = 0; index < 20; ++index)
    {
        const auto text = parameter.getText (ranged.convertTo0to1 ((float) index), 128);
        EXPECT_EQ (ranged.convertFrom0to1 (parameter.getValueForText (text)), (float) index) << text;
    }
}

TEST (ParameterTexts, Filter)
{
    // Only 20000 exactly, the range end, shows "OFF"; kilohertz starts at 1000, so 19999.99 rounds
    // to "20.00 kHz" while 999.99 stays in hertz.
    expectTexts ("filter", { { 20000.0f, "OFF" },
                             { 19999.99f, "20.00 kHz" },
                             { 1000.0f, "1.00 kHz" },
                             { 1234.5f, "1.23 kHz" },
                             { 999.99f, "999.99 Hz" },
                             { 440.0f, "440.00 Hz" },
                             { 20.0f, "20.00 Hz" } });

    // Units count only after a space and in this exact case: "1.5 khz" reads as 1.5, "off" as 0,
    // and "20.00 kHz" reads as 20000, the same value as "OFF".
    expectValues ("filter", { { "OFF", 20000.0f },
                              { "off", 0.0f },
                              { "1.5 kHz", 1500.0f },
                              { "20.00 kHz", 20000.0f },
                              { "1.5kHz", 1000.0f },
                              { "440 Hz", 440.0f },
                              { "440Hz", 44.0f },
                              { "440", 440.0f },
                              { "1.5 khz", 1.5f },
                              { "kHz", 0.0f },
                              { "Hz", 0.0f },
                              { "inf kHz", infinity },
                              { "nan kHz", 0.0f },
                              { "nan Hz", 0.0f },
                              { "nan", 0.0f } });

    // After limiting, anything at or above the range end shows "OFF" and anything that read as 0
    // shows the range start, 20.00 Hz.
    expectTypedTexts ("filter", { { "OFF", "OFF" },
                                  { "off", "20.00 Hz" },
                                  { "30 kHz", "OFF" },
                                  { "1.23 kHz", "1.23 kHz" },
                                  { "440Hz", "44.00 Hz" },
                                  { "1.5 khz", "20.00 Hz" },
                                  { "nan kHz", "20.00 Hz" } });
}

TEST (ParameterTexts, FilterKilohertzTextsHaveTenHertzResolution)
{
    MGFerrowenReverseEffectAudioProcessor processor;
    auto& parameter = hostParameter (processor, "filter");
    const auto range = processor.parameters.getParameterRange ("filter");

    // Two decimals in kilohertz mean 1234.5 reads back as 1230: kilohertz texts carry ten-hertz
    // steps.
    const auto text = parameter.getText (range.convertTo0to1 (1234.5f), 128);
    EXPECT_EQ (text, "1.23 kHz");
    EXPECT_NEAR (range.convertFrom0to1 (parameter.getValueForText (text)), 1230.0f, 0.011f);
}

TEST (ParameterTexts, Mix)
{
    expectTexts ("mix", { { 0.0f, "0" },
                          { 0.005f, "0" },
                          { 0.01f, "0.01" },
                          { 50.0f, "50.00" },
                          { 100.0f, "100.00" } });

    expectValues ("mix", { { "0", 0.0f },
                           { "50", 50.0f },
                           { "50 %", 50.0f },
                           { "nan", 0.0f } });

    // "0.004" snaps to 0 on the 0.01 interval, "33.333" to 33.33, and negative, over-range and
    // not-a-number texts are limited into 0..100.
    expectTypedTexts ("mix", { { "0", "0" },
                               { "0.004", "0" },
                               { "33.333", "33.33" },
                               { "-10", "0" },
                               { "150 %", "100.00" },
                               { "nan", "0" } });
}

TEST (ParameterTexts, SyncKeepsJucesBooleanTexts)
{
    MGFerrowenReverseEffectAudioProcessor processor;
    auto& sync = hostParameter (processor, "sync");

    EXPECT_EQ (sync.getText (1.0f, 128), "On");
    EXPECT_EQ (sync.getText (0.0f, 128), "Off");
}

TEST (ParameterTexts, WholeTextForEveryMaximumLength)
{
    MGFerrowenReverseEffectAudioProcessor processor;

    const std::initializer_list<std::pair<const char*, float>> values { { "timeFree", 2000.0f },
                                                                        { "timeBpm", 19.0f },
                                                                        { "filter", 440.0f },
                                                                        { "mix", 100.0f } };

    for (const auto& [id, value] : values)
    {
        auto& parameter = hostParameter (processor, id);
        const auto normalised = processor.parameters.getParameterRange (id).convertTo0to1 (value);
        const auto whole = parameter.getText (normalised, 128);

        // A whole text longer than 4 characters lets the maximum lengths 0, 1 and 4 reveal any
        // truncation; each must return the whole text unchanged.
        EXPECT_GT (whole.length(), 4) << id;

        for (const auto maximumLength : { 0, 1, 4, 128 })
            EXPECT_EQ (parameter.getText (normalised, maximumLength), whole) << id << " length " << maximumLength;
    }
}

// JUCE's range limiting lets not-a-number through; no typed text may produce it.
TEST (ParameterTexts, NoTypedTextGivesNotANumber)
{
    MGFerrowenReverseEffectAudioProcessor processor;

    for (const auto* id : { "timeFree", "timeBpm", "filter", "mix" })
    {
        for (const auto* typed : { "nan", "NaN", "-nan", "+nan", " nan", "nan Hz", "nan kHz", "nanHz" })
        {
            // Every not-a-number spelling, with signs, spaces and units, must give a normalised
            // value inside 0..1 for each parameter but sync.
            const auto normalised = hostParameter (processor, id).getValueForText (typed);
            EXPECT_FALSE (std::isnan (normalised)) << id << " typed \"" << typed << "\"";
            EXPECT_GE (normalised, 0.0f);
            EXPECT_LE (normalised, 1.0f);
        }
    }
}
