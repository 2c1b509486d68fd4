#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Filter = juce::dsp::IIR::Filter<float>;

    float* stateOf (Filter&) noexcept;
    size_t orderOf (const Filter&) noexcept;

    // JUCE keeps a filter's state private and offers no way to read or set it
    // but one processSample at a time. Names of private members may still be
    // used to explicitly instantiate a template ([temp.explicit]), which is how
    // the two functions above reach the state and its order.
    template <float* Filter::* stateMember, size_t Filter::* orderMember>
    struct PrivateFilterMembers
    {
        friend float* stateOf (Filter& filter) noexcept { return filter.*stateMember; }
        friend size_t orderOf (const Filter& filter) noexcept { return filter.*orderMember; }
    };

    template struct PrivateFilterMembers<&Filter::state, &Filter::order>;
}

bool Biquad::settleSecondOrder (Filter& filter)
{
    if (orderOf (filter) != filter.coefficients->getFilterOrder())
        filter.reset();

    return orderOf (filter) == 2;
}

void Biquad::clearIfNotFinite (Filter& filter) noexcept
{
    auto* state = stateOf (filter);
    const auto order = orderOf (filter);

    if (! std::all_of (state, state + order, [] (float value) { return std::isfinite (value); }))
        std::fill (state, state + order, 0.0f);
}

Biquad Biquad::takeFrom (Filter& filter) noexcept
{
    // Order 2 keeps b0, b1, b2, a1, a2 (a0 divided out), and two state values.
    const auto* c = filter.coefficients->getRawCoefficients();
    const auto* state = stateOf (filter);
    return { c[0], c[1], c[2], c[3], c[4], state[0], state[1] };
}

void Biquad::giveBackTo (Filter& filter) const noexcept
{
    auto* state = stateOf (filter);
    state[0] = s1;
    state[1] = s2;
}
