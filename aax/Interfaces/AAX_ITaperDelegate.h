#pragma once

/** Root of the taper delegates: deleted through this base by their owner. */
class AAX_ITaperDelegateBase
{
public:
    AAX_ITaperDelegateBase() = default;
    // Copied by the implementations' Duplicate; declared, since the destructor is.
    AAX_ITaperDelegateBase (const AAX_ITaperDelegateBase&) = default;
    AAX_ITaperDelegateBase& operator= (const AAX_ITaperDelegateBase&) = default;
    virtual ~AAX_ITaperDelegateBase() = default;
};

/** Maps a parameter's real value to a normalised position between 0 and 1 and back.

    Implemented by the library's tapers; owned by a parameter, which keeps its own copy made
    with Duplicate. Holds no mutable state, so every operation may run on any thread.
*/
template <typename T>
class AAX_ITaperDelegate  : public AAX_ITaperDelegateBase
{
public:
    /** A new taper with the same settings; the caller owns it. */
    virtual AAX_ITaperDelegate* Duplicate() const = 0;

    /** The real value at normalised position 1. */
    virtual T UpperValue() const = 0;

    /** The real value at normalised position 0. */
    virtual T LowerValue() const = 0;

    /** The real value limited to the taper's range. */
    virtual T Constrain (T realValue) const = 0;

    /** The real value at a normalised position; positions outside 0 to 1 give an end value. */
    virtual T RealFromNormalized (double normalizedValue) const = 0;

    /** The normalised position of a real value, which is constrained first. */
    virtual double NormalizedFromReal (T realValue) const = 0;
};
