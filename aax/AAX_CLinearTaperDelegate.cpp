/*
 * Maps a float parameter's real range onto a normalized position from 0 to 1 along a straight
 * line, clamping real values to the range whichever way round its bounds are given.
 * RealFromNormalized and NormalizedFromReal both pass through Constrain, so input outside the
 * range ends at a bound. A range whose bounds are equal gives that one value for every position
 * and position 0.5 for every value.
 */
#include "Interfaces/AAX_CLinearTaperDelegate.h"

#include <algorithm>

AAX_CLinearTaperDelegate<float, 0>::AAX_CLinearTaperDelegate (float lowerValue, float upperValue) noexcept
    : mLowerValue (lowerValue),
      mUpperValue (upperValue)
{
}

AAX_CLinearTaperDelegate<float, 0>* AAX_CLinearTaperDelegate<float, 0>::Duplicate() const
{
    return new AAX_CLinearTaperDelegate (*this);
}

float AAX_CLinearTaperDelegate<float, 0>::UpperValue() const
{
    return mUpperValue;
}

float AAX_CLinearTaperDelegate<float, 0>::LowerValue() const
{
    return mLowerValue;
}

float AAX_CLinearTaperDelegate<float, 0>::Constrain (float realValue) const
{
    // Equal bounds leave a single point to clamp to, and skip the min and max below.
    if (mLowerValue == mUpperValue)
        return mLowerValue;

    // The bounds may be reversed: with lower 10 and upper 0, a value of 12 is clamped to 10 and -3
    // to 0.
    const auto highest = std::max (mLowerValue, mUpperValue);
    const auto lowest = std::min (mLowerValue, mUpperValue);

    if (realValue > highest)
        return highest;

    if (realValue < lowest)
        return lowest;

    return realValue;
}

float AAX_CLinearTaperDelegate<float, 0>::RealFromNormalized (double normalizedValue) const
{
    const auto lower = static_cast<double> (mLowerValue);
    const auto upper = static_cast<double> (mUpperValue);
    // The result is computed in double and clamped only after narrowing: with range 0 to 10,
    // position 1.2 gives 12, which is then clamped to 10.
    const auto realValue = (upper - lower) * normalizedValue + lower;

    return Constrain (static_cast<float> (realValue));
}

double AAX_CLinearTaperDelegate<float, 0>::NormalizedFromReal (float realValue) const
{
    const auto constrained = Constrain (realValue);

    // Checked after Constrain because upper minus lower would be zero in the division below.
    if (mLowerValue == mUpperValue)
        return 0.5;

    const auto lower = static_cast<double> (mLowerValue);
    const auto upper = static_cast<double> (mUpperValue);
    return (static_cast<double> (constrained) - lower) / (upper - lower);
}
