#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <string>
#include <vector>

// Records the input in slices of equal length and, while one slice is being
// recorded, plays the slice before it backwards with a linear fade at both ends
// and a second-order low-pass per channel parity.
//
// Threading: nothing here is synchronised. The owner guarantees that prepare,
// updateLength, process and the writes to the parameter fields never overlap
// (the processor runs them all on the audio thread, or while it holds the
// engine exclusively in prepareToPlay).
class ReverseEngine
{
public:
    static constexpr int numDivisions = 20;

    ReverseEngine();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void updateLength();
    void updateFilter();
    void process (juce::AudioBuffer<float>& block, float tempo, bool isPlaying);

    // updateLength in its two halves, for a caller that restarts the slice more
    // than once before the next sample and wants memory only for the length
    // that stands at the end: the length the parameter fields and bpm choose
    // (zero or less when they give none, above maximumSliceSamples when it is
    // too long to hold), and the restart with a length chosen.
    int chosenLength() const noexcept;
    void restart (int length);

    // The tempo test's key: a tempo in truncated hundredths of a BPM.
    static int tempoHundredths (float tempo) noexcept;

    // Off the audio thread, while both slices are silent anyway (after prepare
    // or a restart): writes zeros once over all the memory the slice buffers
    // hold, so that the audio thread never touches a page of it first, and
    // gives back the memory that growth replaced. prepare does it for the
    // reserve; the owner does it again after the restarts that follow
    // prepare, which may have grown the buffers beyond it. Memory written
    // once is not written again.
    void writeSliceMemory();

    // The slice memory held: samples per channel of each slice buffer, and
    // the blocks that growth replaced and that wait to be given back.
    int sliceCapacitySamples() const noexcept { return sliceCapacity; }
    int retiredSliceBlocks() const noexcept;

    float sampleRate = 44100.0f;
    juce::uint32 maximumBlockSize = 0;
    int numChannels = 0;
    float bpm = 81.0f;

    // The engine's copy of the parameters, in their own units.
    float timeFree = 200.0f;
    float timeBpm = 13.0f;
    float sync = 1.0f;
    float filter = 20000.0f;
    float mix = 100.0f;

    float fadeMs = 10.0f;

    std::array<std::string, numDivisions> divisionNames;
    std::array<float, numDivisions> divisionBeats;

    juce::AudioBuffer<float> recordBuffer;
    juce::AudioBuffer<float> playbackBuffer;
    int writePosition = 0;
    int fadeSamples = 0;

    std::array<juce::dsp::IIR::Filter<float>, 2> filters;

    // Both slice buffers keep room for this much audio from prepare on, written
    // once there, so that a slice up to it (2000 ms free, 1 BAR at 60 BPM,
    // 2 BARS at 120 BPM) never allocates nor first touches a page of memory
    // on the audio thread.
    static constexpr float reservedSliceSeconds = 4.0f;

    // The highest sample rate the reserve is sized for; at a higher one the
    // reserve is that rate's, and longer slices grow as any beyond it do.
    static constexpr float maximumReservedSampleRate = 768000.0f;

    // Longest slice the engine will try to hold, per channel. Anything longer
    // (or a length that is not a number) leaves the engine without a slice:
    // blocks then pass through untouched until a later change fits again.
    static constexpr int maximumSliceSamples = 1 << 27;

    // The low-pass design needs a cutoff below half the sample rate; the
    // "filter" range reaches 20 kHz, which is above that at low rates.
    static constexpr float maximumCutoffRatio = 0.499f;

    // Gain of the linear fade at a position of a slice: in over the first
    // fadeSamples, out towards the end; the fade-in wins where the two overlap.
    static float fadeGain (int position, int sliceLength, int fadeSamples) noexcept
    {
        if (position < fadeSamples)
            return static_cast<float> (position) / static_cast<float> (fadeSamples);

        if (position > sliceLength - fadeSamples)
            return 1.0f - static_cast<float> (position - (sliceLength - fadeSamples)) / static_cast<float> (fadeSamples);

        return 1.0f;
    }

    // Both slice buffers hold the same non-empty shape; anything else (a
    // dropped slice, a preparation that could get only one of them) is no slice.
    bool hasSlice() const noexcept
    {
        return recordBuffer.getNumSamples() > 0
            && playbackBuffer.getNumSamples() == recordBuffer.getNumSamples()
            && playbackBuffer.getNumChannels() == recordBuffer.getNumChannels();
    }

    // The slices as the output sees them. A restart or a slice end clears no
    // memory: the slice being recorded holds only what was recorded since it
    // began (before writePosition), and the slice played after a restart is
    // marked silent.
    float recordedSample (int channel, int position) const noexcept
    {
        return position < writePosition ? recordBuffer.getSample (channel, position) : 0.0f;
    }

    float playedSample (int channel, int position) const noexcept
    {
        return playbackSilent ? 0.0f : playbackBuffer.getSample (channel, position);
    }

private:
    void startNextSlice() noexcept;
    void renderRun (juce::AudioBuffer<float>& block, int blockStart, int count);
    void renderRunSampleBySample (juce::AudioBuffer<float>& block, int blockStart, int count);
    void resizeSlices (int length);
    void dropSlices();
    void layOutSlices (int length);
    bool allocateSlices (int channels, int capacity);
    void pointAtSliceMemory() noexcept;
    void retire (juce::HeapBlock<float, true>& replaced) noexcept;
    void zeroSliceMemory() noexcept;
    void freeRetiredSliceMemory() noexcept;
    int divisionIndex() const noexcept;

    bool playbackSilent = true;

    // Both slice buffers refer to this memory: sliceChannelCount channels of
    // each, sliceCapacity samples apiece, laid out one channel after another;
    // sliceChannels holds where each of those channels starts.
    juce::HeapBlock<float, true> sliceMemory;
    std::vector<float*> sliceChannels;
    int sliceChannelCount = 0;
    int sliceCapacity = 0;
    bool sliceMemoryWritten = false;

    // Slice memory that growth replaced, held until prepare or
    // writeSliceMemory gives it back off the audio thread.
    std::array<juce::HeapBlock<float, true>, 8> retiredSliceMemory;

    float coefficientsSampleRate = 0.0f;
    float coefficientsCutoff = 0.0f;
};
