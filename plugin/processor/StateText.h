#pragma once

#include <juce_core/juce_core.h>

// Whether the text of a saved state may be handed to JUCE's XML reader, decided
// before the reader sees it. JUCE 7's reader loops for ever on a processing
// instruction followed by text inside an element, expands entities declared
// in a DOCTYPE recursively without end, reads past the end of the text on a
// character reference cut short and recurses once per level of nesting; it
// takes time growing with the square of an attribute value's references, and
// JUCE's writer with the square of an element's attributes.
// The text is accepted when it is an XML document that keeps to what the
// reader handles soundly:
// - before the root element only white space, comments and processing
//   instructions (the XML declaration among them); no DOCTYPE;
// - inside the root only elements, text, comments and CDATA sections; every
//   '&' starts a complete reference to one of XML's five entities or to a
//   character from U+0001 to U+10FFFF; no '<' inside an attribute value;
// - elements nested at most maximumStateNesting deep, each with at most
//   maximumStateAttributes attributes;
// - attribute values whose building costs JUCE's reader a bounded number of
//   bytes copied, in all (one value may hold some 23,000 references).
// Whatever follows the root element is never read by JUCE, nor here.
inline constexpr int maximumStateNesting = 32;      // the plug-in writes 2 levels
inline constexpr int maximumStateAttributes = 64;   // and 2 attributes per element

bool isSafeStateText (const juce::String& text);
