/*
 * Builds the AAX registration description from the build's identity macros and a processor created
 * only for the purpose, which is deleted when describeEffect returns. describeEffect fills the
 * effect-wide fields first. It then tries every pair of offered input and output stem formats.
 * Each pair goes through layoutForMainBuses, which starts from the processor's default layout and
 * keeps the pair only if the processor accepts it as asked. Each accepted layout becomes one
 * ComponentDescriptor through describeComponent, in the order the pairs are tried.
 */
#include "AaxEffectDescription.h"

#include <optional>

namespace ferrowen::aax
{
    namespace
    {
        std::unique_ptr<juce::AudioProcessor> createDescribingProcessor()
        {
            // Setting the wrapper type before construction lets the processor see it is built for
            // AAX while its constructor runs.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
            std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
            // Reset right after, so a processor created later is not tagged as AAX.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            return processor;
        }

        juce::AudioProcessor::BusesLayout defaultLayoutWithAllBuses (const juce::AudioProcessor& processor)
        {
            juce::AudioProcessor::BusesLayout layout;

            // Inputs come first, then outputs, each bus at its own default layout, so layout
            // indices match the processor's bus indices.
            for (const auto isInput : { true, false })
                for (int i = 0; i < processor.getBusCount (isInput); ++i)
                    (isInput ? layout.inputBuses : layout.outputBuses).add (processor.getBus (isInput, i)->getDefaultLayout());

            return layout;
        }

        // The client's negotiation of the main buses: each main bus is asked for
        // its stem format, starting from the default layout, and the pair counts
        // only if the output's answer left the input as asked and the resulting
        // layout passes the processor's bus rule.
        std::optional<juce::AudioProcessor::BusesLayout> layoutForMainBuses (const juce::AudioProcessor& processor,
                                                                             const juce::AudioChannelSet& input,
                                                                             const juce::AudioChannelSet& output)
        {
            // Starting from the full default layout lets isLayoutSupported write into it the
            // layout the processor would settle on for each request.
            auto layout = defaultLayoutWithAllBuses (processor);

            if (auto* bus = processor.getBus (true, 0))
                if (! bus->isLayoutSupported (input, &layout))
                    return std::nullopt;

            // The output is asked second, and its answer may rewrite the input bus in layout,
            // which the next check catches.
            if (auto* bus = processor.getBus (false, 0))
                if (! bus->isLayoutSupported (output, &layout))
                    return std::nullopt;

            // Example: mono is asked for the input, but the output's answer switched the input to
            // stereo, so the pair is refused. With no input buses this check is skipped.
            if (! layout.inputBuses.isEmpty() && layout.inputBuses.getReference (0) != input)
                return std::nullopt;

            // Every bus past the main one in each direction is disabled before the processor's own
            // rule judges the layout.
            for (auto* buses : { &layout.inputBuses, &layout.outputBuses })
                for (int i = 1; i < buses->size(); ++i)
                    buses->getReference (i) = juce::AudioChannelSet::disabled();

            if (! processor.checkBusesLayoutSupported (layout))
                return std::nullopt;

            return layout;
        }

        int countMeters (juce::AudioProcessor& processor)
        {
            int meters = 0;

            // Counts the parameters whose category has 2 in its upper 16 bits.
            for (auto* parameter : processor.getParameters())
                if (((parameter->getCategory() & 0xffff0000) >> 16) == 2)
                    ++meters;

            return meters;
        }

        int countMidiNodes()
        {
            const bool midiIn = JucePlugin_WantsMidiInput || JucePlugin_IsMidiEffect;
            const bool midiOut = JucePlugin_ProducesMidiOutput || JucePlugin_IsSynth || JucePlugin_IsMidiEffect;
            // Gives 0, 1 or 2. Example: a synth without MIDI input gives 0 + 1 = 1.
            return (midiIn ? 1 : 0) + (midiOut ? 1 : 0);
        }

        int countAuxOutputStems (const juce::AudioProcessor::BusesLayout& layout)
        {
            int stems = 0;

            // Counts enabled output buses from index 1 and stops at the first disabled one.
            // Example: main, enabled, disabled, enabled gives 1.
            for (int i = 1; i < layout.outputBuses.size() && ! layout.outputBuses.getReference (i).isDisabled(); ++i)
                ++stems;

            return stems;
        }

        ComponentDescriptor describeComponent (juce::AudioProcessor& processor,
                                               const juce::AudioProcessor::BusesLayout& layout,
                                               StemFormat input,
                                               StemFormat output,
                                               int meters)
        {
            const auto inputSet = layout.getMainInputChannelSet();
            const auto outputSet = layout.getMainOutputChannelSet();

            ComponentDescriptor component;
            component.manufacturerId = (juce::uint32) JucePlugin_AAXManufacturerCode;
            component.productId = (juce::uint32) JucePlugin_AAXProductId;
            component.canBypass = ! JucePlugin_AAXDisableBypass;
            component.inputStemFormat = input;
            component.outputStemFormat = output;
            // The last argument picks the AudioSuite ID over the native one; both come from the
            // same main input and output sets.
            component.nativePluginId = (juce::uint32) processor.getAAXPluginIDForMainBusConfig (inputSet, outputSet, false);
            component.audioSuitePluginId = (juce::uint32) processor.getAAXPluginIDForMainBusConfig (inputSet, outputSet, true);
            component.multiMonoSupport = ! JucePlugin_AAXDisableMultiMono;
            component.midiNodes = countMidiNodes();
            component.meters = meters;
            component.sideChainInput = layout.getChannelSet (true, 1) == juce::AudioChannelSet::mono();
            component.auxOutputStems = countAuxOutputStems (layout);
            return component;
        }
    }

    EffectDescription describeEffect()
    {
        const auto processor = createDescribingProcessor();

        EffectDescription description;
        description.effectIdentifier = JUCE_STRINGIFY (JucePlugin_AAXIdentifier);
        description.manufacturerName = JucePlugin_Manufacturer;
        // The description comes first, then the name.
        description.packageNames = { JucePlugin_Desc, JucePlugin_Name };
        description.packageVersion = (juce::uint32) JucePlugin_VersionCode;

        description.effectNames = processor->getAlternateDisplayNames();
        // The build's name goes in front of the alternate names. removeDuplicates (false) compares
        // case-sensitively and keeps first occurrences, so the name stays at index 0.
        description.effectNames.insert (0, JucePlugin_Name);
        description.effectNames.removeDuplicates (false);

        description.category = (juce::uint32) JucePlugin_AAXCategory;

        // The client registers its own GUI, which hosts the processor's editor.
        description.hostGeneratedGui = false;

       #ifdef JucePlugin_AAXPageTableFile
        description.pageTableFile = JucePlugin_AAXPageTableFile;
       #endif

        const auto meters = countMeters (*processor);
        // A direction without buses is offered only none, so the pairing loop still runs once for
        // it. Example: no input buses gives 1 × 18 pairs. With no bus, layoutForMainBuses skips
        // that direction's support check.
        const auto offeredFormats = [&] (bool isInput)
        {
            return processor->getBusCount (isInput) > 0
                       ? std::vector<StemFormat> (clientStemFormats.begin(), clientStemFormats.end())
                       : std::vector<StemFormat> { StemFormat::none };
        };

        const auto inputFormats = offeredFormats (true);
        const auto outputFormats = offeredFormats (false);

        // Inputs are in the outer loop, so components are ordered by input format, then output
        // format; there are at most 18 × 18.
        for (auto input : inputFormats)
            for (auto output : outputFormats)
                if (auto layout = layoutForMainBuses (*processor, channelSetOf (input), channelSetOf (output)))
                    description.components.push_back (describeComponent (*processor, *layout, input, output, meters));

        return description;
    }
}
