#pragma once

#include "AAX_IDisplayDelegate.h"

/** Shows a value as a number with a fixed count of decimals.

    Only the float instance with three decimals exists (every parameter JUCE's AAX wrapper
    registers uses it); the wrapper names it with two template arguments, which is the same
    class as with three.
*/
template <typename T, int Precision = 2, int SpaceAfter = 0>
class AAX_CNumberDisplayDelegate;

template <>
class AAX_CNumberDisplayDelegate<float, 3, 0>  : public AAX_IDisplayDelegate<float>
{
public:
    AAX_CNumberDisplayDelegate() = default;

    AAX_CNumberDisplayDelegate* Duplicate() const override;

    /** The text of Text with everything from position maxChars on removed (a negative limit
        counts as 0), and a period left at the end of a shortened text dropped. No rounding
        is redone, so a limit inside the integer digits gives a truncated number.
    */
    bool TextWithin (float realValue, int32_t maxChars, AAX_CString* out) const override;

    /** The value in fixed notation with three decimals, e.g. "0.500"; false only for a null out. */
    bool Text (float realValue, AAX_CString* out) const override;

    /** The number at the start of the text (after white space), rounded to the nearest float;
        numbers beyond the float range give an infinity of their sign.
    */
    bool ParseText (const AAX_CString& text, float* out) const override;
};
