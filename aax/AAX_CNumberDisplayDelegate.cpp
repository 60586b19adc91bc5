#include "Interfaces/AAX_CNumberDisplayDelegate.h"

#include <algorithm>
#include <limits>

AAX_CNumberDisplayDelegate<float, 3, 0>* AAX_CNumberDisplayDelegate<float, 3, 0>::Duplicate() const
{
    return new AAX_CNumberDisplayDelegate (*this);
}

bool AAX_CNumberDisplayDelegate<float, 3, 0>::TextWithin (float realValue, int32_t maxChars, AAX_CString* out) const
{
    if (! Text (realValue, out))
        return false;

    const auto limit = static_cast<uint32_t> (std::max (maxChars, 0));

    if (out->Size() > limit)
        out->Erase (limit, out->Size() - limit);

    // "0." says less than "0": a cut that ends on the decimal point drops it.
    if (limit > 0 && out->Size() == limit && out->Get()[limit - 1] == '.')
        out->Erase (limit - 1, 1);

    return true;
}

bool AAX_CNumberDisplayDelegate<float, 3, 0>::Text (float realValue, AAX_CString* out) const
{
    if (out == nullptr)
        return false;

    out->Clear();
    out->AppendFixedNumber (static_cast<double> (realValue));
    return true;
}

bool AAX_CNumberDisplayDelegate<float, 3, 0>::ParseText (const AAX_CString& text, float* out) const
{
    if (out == nullptr)
        return false;

    double value = 0.0;

    if (! text.ParseDouble (&value))
    {
        *out = 0.0f;
        return false;
    }

    // Narrowing a double beyond the float range is undefined; give it the infinity that
    // rounding to nearest produces from half an ulp above the largest float on.
    constexpr auto roundsToInfinity = 0x1.ffffffp127;

    if (value >= roundsToInfinity || value <= -roundsToInfinity)
        *out = value > 0.0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        *out = static_cast<float> (value);

    return true;
}
