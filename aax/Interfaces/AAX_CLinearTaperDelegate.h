#pragma once

#include "AAX_ITaperDelegate.h"

/** A straight-line taper between two real values.

    Only the float instance with precision argument 0 exists: every parameter JUCE's AAX
    wrapper registers uses it, from 0 to 1.
*/
template <typename T, int RealPrecision = 0>
class AAX_CLinearTaperDelegate;

template <>
class AAX_CLinearTaperDelegate<float, 0>  : public AAX_ITaperDelegate<float>
{
public:
    /** The lower value sits at normalised position 0 and the upper value at 1; the lower may
        be the larger of the two, making a taper that runs downwards.
    */
    AAX_CLinearTaperDelegate (float lowerValue = 0.0f, float upperValue = 1.0f) noexcept;

    AAX_CLinearTaperDelegate* Duplicate() const override;
    float UpperValue() const override;
    float LowerValue() const override;

    /** A taper whose two values are equal gives that value for everything; NaN passes through. */
    float Constrain (float realValue) const override;

    float RealFromNormalized (double normalizedValue) const override;

    /** 0.5 for every value when the two values are equal. */
    double NormalizedFromReal (float realValue) const override;

private:
    float mLowerValue;
    float mUpperValue;
};
