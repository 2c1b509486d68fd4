#include "ReverseEngine.h"

#include "ReversedRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace
{
    // Float to sample count, truncating toward zero. A value outside the int
    // range (or not a number) must not reach the conversion, which would be
    // undefined; it comes back as "too long" so the caller drops the slice.
    int truncateToSamples (float value) noexcept
    {
        if (! (value < 2147483648.0f))
            return std::numeric_limits<int>::max();

        if (value <= -2147483648.0f)
            return std::numeric_limits<int>::min();

        return static_cast<int> (value);
    }
}

// Saturating, so any host value is safe.
int ReverseEngine::tempoHundredths (float tempo) noexcept
{
    const auto hundredths = tempo * 100.0f;

    if (std::isnan (hundredths))
        return std::numeric_limits<int>::min();

    if (hundredths >= 2147483648.0f)
        return std::numeric_limits<int>::max();

    if (hundredths <= -2147483648.0f)
        return std::numeric_limits<int>::min() + 1;

    return static_cast<int> (hundredths);
}

ReverseEngine::ReverseEngine()
    : divisionNames { "1/64 T", "1/64", "1/64 D",
                      "1/32 T", "1/32", "1/32 D",
                      "1/16 T", "1/16", "1/16 D",
                      "1/8 T",  "1/8",  "1/8 D",
                      "1/4 T",  "1/4",  "1/4 D",
                      "1/2 T",  "1/2",  "1/2 D",
                      "1 BAR",  "2 BARS" },
      divisionBeats { 1.0f / 24.0f, 1.0f / 16.0f, 3.0f / 32.0f,
                      1.0f / 12.0f, 1.0f / 8.0f,  3.0f / 16.0f,
                      1.0f / 6.0f,  1.0f / 4.0f,  3.0f / 8.0f,
                      1.0f / 3.0f,  1.0f / 2.0f,  3.0f / 4.0f,
                      2.0f / 3.0f,  1.0f,         3.0f / 2.0f,
                      4.0f / 3.0f,  2.0f,         3.0f,
                      4.0f,         8.0f }
{
}

void ReverseEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = static_cast<int> (spec.numChannels);

    const auto blockSamples = static_cast<int> (juce::jmin (maximumBlockSize, (juce::uint32) maximumSliceSamples));
    const auto channels = juce::jmax (0, numChannels);

    // The reserve, sized for a rate that can be real: a rate that is not a
    // finite positive number gets none, and one beyond the highest in use
    // gets that rate's, rather than the largest slice the engine can hold
    // (gigabytes, all written below). Longer slices grow when they come.
    const auto reserveRate = sampleRate > 0.0f && std::isfinite (sampleRate) ? juce::jmin (sampleRate, maximumReservedSampleRate) : 0.0f;
    const auto reserved = truncateToSamples (reservedSliceSeconds * reserveRate);
    const auto capacity = juce::jlimit (blockSamples, maximumSliceSamples, reserved + 1);

    freeRetiredSliceMemory();

    sliceChannels.assign ((size_t) juce::jmax (1, 2 * channels), nullptr);

    if (capacity != sliceCapacity || channels != sliceChannelCount)
    {
        sliceMemory.free();
        sliceCapacity = 0;
        allocateSlices (channels, capacity);
    }
    else
    {
        pointAtSliceMemory();
    }

    // Without its memory the engine holds no slice; without channels it needs none.
    layOutSlices (channels > 0 && sliceMemory == nullptr ? 0 : blockSamples);
    zeroSliceMemory();

    playbackSilent = true;

    for (auto& lowPass : filters)
    {
        lowPass.prepare (spec);
        lowPass.reset();
    }

    coefficientsSampleRate = std::numeric_limits<float>::quiet_NaN();
    updateFilter();

    // The filters are still silent; resetting them here lets them adopt the
    // second-order coefficients now rather than in their first processSample,
    // which would allocate their state on the audio thread.
    for (auto& lowPass : filters)
        lowPass.reset();

    if (sampleRate > 0.0f)
    {
        timeFree = 200.0f;
        timeBpm = 13.0f;
        sync = 1.0f;
        filter = 20000.0f;
        mix = 100.0f;
    }
}

int ReverseEngine::divisionIndex() const noexcept
{
    // The parameter range keeps timeBpm within 0..19; the table is never read outside it.
    if (! (timeBpm >= 0.0f))
        return 0;

    return juce::jmin (numDivisions - 1, truncateToSamples (timeBpm));
}

void ReverseEngine::updateLength()
{
    restart (chosenLength());
}

int ReverseEngine::chosenLength() const noexcept
{
    const auto syncLength = truncateToSamples (((60.0f / bpm) * divisionBeats[(size_t) divisionIndex()]) * sampleRate);
    const auto freeLength = truncateToSamples ((timeFree / 1000.0f) * sampleRate);
    return sync > 0.5f ? syncLength : freeLength;
}

void ReverseEngine::restart (int length)
{
    if (numChannels > 0 && length > 0)
        resizeSlices (length);

    // Both slices are discarded without clearing a sample, so a restart costs
    // the same whatever the slice length: nothing recorded counts before
    // writePosition moves on from 0, and the slice played is marked silent.
    writePosition = 0;
    playbackSilent = true;
    fadeSamples = juce::jmax (0, truncateToSamples ((fadeMs / 1000.0f) * sampleRate));
}

void ReverseEngine::resizeSlices (int length)
{
    if (length > maximumSliceSamples)
    {
        dropSlices();
        return;
    }

    // Beyond the reserve the slice memory grows, on the audio thread, in steps
    // that at least double it, so a tempo that keeps falling allocates in a
    // few blocks rather than in every block; what it grew to is kept until the
    // next prepare. The new memory is not written here: its pages are mapped
    // as the slice records into them.
    if (length > sliceCapacity)
    {
        const auto grown = juce::jmin ((juce::int64) maximumSliceSamples, juce::jmax ((juce::int64) length, 2 * (juce::int64) sliceCapacity));

        if (! allocateSlices (numChannels, (int) grown))
        {
            dropSlices();
            return;
        }
    }

    layOutSlices (length);
}

void ReverseEngine::dropSlices()
{
    // No slice at all: process() leaves blocks untouched until a length fits.
    layOutSlices (0);
}

void ReverseEngine::layOutSlices (int length)
{
    // Buffers that refer to the engine's own memory change length without
    // allocating, freeing or clearing anything (JUCE keeps the channel list of
    // fewer than 32 channels inside the buffer).
    const auto channels = sliceMemory != nullptr ? sliceChannelCount : 0;
    recordBuffer.setDataToReferTo (sliceChannels.data(), channels, length);
    playbackBuffer.setDataToReferTo (sliceChannels.data() + channels, channels, length);
}

bool ReverseEngine::allocateSlices (int channels, int capacity)
{
    // One block for both slices, channel after channel. Made before it
    // replaces the memory in use, so a failed allocation leaves the engine's
    // slices as they were.
    if (channels <= 0)
        return false;

    try
    {
        juce::HeapBlock<float, true> memory ((size_t) (2 * channels) * (size_t) capacity);
        sliceMemory.swapWith (memory);
        retire (memory);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    sliceCapacity = capacity;
    sliceChannelCount = channels;
    sliceMemoryWritten = false;
    pointAtSliceMemory();
    return true;
}

void ReverseEngine::pointAtSliceMemory() noexcept
{
    for (size_t i = 0; i < (size_t) (2 * sliceChannelCount); ++i)
        sliceChannels[i] = sliceMemory + i * (size_t) sliceCapacity;
}

void ReverseEngine::retire (juce::HeapBlock<float, true>& replaced) noexcept
{
    // Giving written memory back to the kernel can cost more than a whole
    // block (up to a millisecond for the reserve at 96 kHz on the machine the
    // benchmarks ran on), so the memory that growth replaces on the audio
    // thread is kept until it can be given back off it. Only once all the
    // slots are taken does it go at once.
    for (auto& retired : retiredSliceMemory)
    {
        if (retired == nullptr)
        {
            retired.swapWith (replaced);
            return;
        }
    }
}

void ReverseEngine::writeSliceMemory()
{
    // The memory that the restarts since prepare grew past, the reserve
    // written there among it, would otherwise stay until the next prepare.
    freeRetiredSliceMemory();

    // The kernel maps memory on its first touch, which inside a block would
    // cost that block far more than its samples.
    if (! sliceMemoryWritten)
        zeroSliceMemory();
}

void ReverseEngine::freeRetiredSliceMemory() noexcept
{
    for (auto& retired : retiredSliceMemory)
        retired.free();
}

int ReverseEngine::retiredSliceBlocks() const noexcept
{
    return (int) std::count_if (retiredSliceMemory.begin(), retiredSliceMemory.end(),
                                [] (const auto& retired) { return retired != nullptr; });
}

void ReverseEngine::zeroSliceMemory() noexcept
{
    if (sliceMemory != nullptr)
        std::fill_n (sliceMemory.get(), (size_t) (2 * sliceChannelCount) * (size_t) sliceCapacity, 0.0f);

    sliceMemoryWritten = true;
}

void ReverseEngine::updateFilter()
{
    const auto cutoff = juce::jmin (filter, sampleRate * maximumCutoffRatio);

    // Rebuilding identical coefficients would change nothing; skipping it keeps
    // the per-block cost down.
    if (cutoff == coefficientsCutoff && sampleRate == coefficientsSampleRate)
        return;

    const auto lowPass = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (static_cast<double> (sampleRate), cutoff, 1.2f);

    for (auto& channelFilter : filters)
        *channelFilter.coefficients = lowPass;

    coefficientsCutoff = cutoff;
    coefficientsSampleRate = sampleRate;
}

void ReverseEngine::process (juce::AudioBuffer<float>& block, float tempo, bool isPlaying)
{
    updateFilter();

    if (! isPlaying)
    {
        updateLength();
        return;
    }

    const auto numSamples = block.getNumSamples();

    if (numSamples <= 0)
        return;

    // The first sample's slice end and tempo test. Once bpm has taken the
    // block's tempo the test cannot fire again, so a restart only ever
    // happens here, and nothing below depends on the sample any more but the
    // slice position.
    if (writePosition >= recordBuffer.getNumSamples())
        startNextSlice();

    if (tempoHundredths (bpm) != tempoHundredths (tempo))
    {
        bpm = tempo;
        updateLength();
    }

    // A block this engine cannot address (not prepared, more channels than
    // prepared, no slice) keeps its input.
    if (! hasSlice() || block.getNumChannels() > recordBuffer.getNumChannels())
        return;

    // The block in runs that end where a slice ends.
    for (int done = 0;;)
    {
        const auto count = juce::jmin (numSamples - done, recordBuffer.getNumSamples() - writePosition);
        renderRun (block, done, count);
        done += count;

        if (done == numSamples)
            break;

        startNextSlice();
    }
}

void ReverseEngine::startNextSlice() noexcept
{
    // The slice just recorded becomes the one played, and the memory of the
    // one played takes the next recording, which counts only up to
    // writePosition: nothing to copy or clear. The two buffers swap the parts
    // of the slice memory they refer to, without allocating.
    std::swap (recordBuffer, playbackBuffer);
    playbackSilent = false;
    writePosition = 0;
}

void ReverseEngine::renderRun (juce::AudioBuffer<float>& block, int blockStart, int count)
{
    const auto blockChannels = block.getNumChannels();
    const auto first = writePosition;

    // Channels of the slice that this block does not carry record silence,
    // as they would in a slice cleared when it began.
    for (int ch = blockChannels; ch < recordBuffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear (recordBuffer.getWritePointer (ch, first), count);

    if (blockChannels > 2 || (blockChannels >= 1 && ! Biquad::settleSecondOrder (filters[0]))
                          || (blockChannels == 2 && ! Biquad::settleSecondOrder (filters[1])))
    {
        renderRunSampleBySample (block, blockStart, count);
        return;
    }

    const auto end = first + count;
    writePosition = end;

    if (blockChannels == 0)
        return;

    // The run split where the fade changes: fade-in below fadeSamples, full
    // level up to length - fadeSamples, fade-out after; the fade-in wins where
    // the two fades overlap, as in fadeGain.
    const auto length = playbackBuffer.getNumSamples();
    const auto fadeInEnd = juce::jlimit (first, end, fadeSamples);
    const auto fadeOutFrom = (int) juce::jlimit ((juce::int64) fadeInEnd, (juce::int64) end, (juce::int64) length - fadeSamples + 1);
    const auto fade = static_cast<float> (fadeSamples);

    auto channelAt = [&] (int ch, int position) -> ReversedRun::Channel
    {
        return { block.getWritePointer (ch, blockStart + position - first),
                 recordBuffer.getWritePointer (ch, position),
                 playbackBuffer.getReadPointer (ch, length - position - 1) };
    };

    auto left = Biquad::takeFrom (filters[0]);
    auto right = blockChannels == 2 ? Biquad::takeFrom (filters[1]) : left;

    auto renderFrom = [&] (int from, int to, auto gain, auto played)
    {
        if (blockChannels == 1)
            ReversedRun::renderMono (channelAt (0, from), from, to - from, gain, played, left);
        else
            ReversedRun::renderStereo (channelAt (0, from), channelAt (1, from), from, to - from, gain, played, left, right);
    };

    auto render = [&] (int from, int to, auto gain)
    {
        if (from >= to)
            return;

        if (playbackSilent)
            renderFrom (from, to, gain, ReversedRun::Silence {});
        else
            renderFrom (from, to, gain, ReversedRun::Backwards {});
    };

    render (first, fadeInEnd, ReversedRun::FadeIn { fade });
    render (fadeInEnd, fadeOutFrom, ReversedRun::FullLevel {});
    render (fadeOutFrom, end, ReversedRun::FadeOut { length - fadeSamples, fade });

    // A sample that was not a number, or infinite, played in this run leaves
    // the output finite again from the next run on.
    left.clearIfNotFinite();
    left.giveBackTo (filters[0]);

    if (blockChannels == 2)
    {
        right.clearIfNotFinite();
        right.giveBackTo (filters[1]);
    }
}

// Sample by sample and channel by channel, for what renderRun's loops do not
// cover: more than two channels (channels of equal parity share a filter,
// sample after sample) or a filter that is not second order.
void ReverseEngine::renderRunSampleBySample (juce::AudioBuffer<float>& block, int blockStart, int count)
{
    const auto length = playbackBuffer.getNumSamples();

    for (int i = blockStart; i < blockStart + count; ++i)
    {
        const auto position = writePosition;
        const auto gain = fadeGain (position, length, fadeSamples);

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            auto* channel = block.getWritePointer (ch);
            recordBuffer.setSample (ch, position, channel[i]);

            const auto sample = playedSample (ch, length - position - 1) * gain;
            channel[i] = filters[(size_t) (ch & 1)].processSample (sample);
        }

        ++writePosition;
    }

    for (auto& lowPass : filters)
        Biquad::clearIfNotFinite (lowPass);
}
