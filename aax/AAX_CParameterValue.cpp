/*
 * Holds a parameter identifier and a float value, and answers reads only as a float. The
 * constructor copies the identifier into a fixed buffer through StoreIdentifier. Duplicate copies
 * the whole object, buffer included, onto the heap. Identifier hands out a pointer into that
 * buffer.
 */
#include "Interfaces/AAX_CParameterValue.h"

#include <cstring>

#include "Interfaces/AAX_Assert.h"

AAX_CParameterValue<float>::AAX_CParameterValue (AAX_CParamID identifier)
{
    StoreIdentifier (identifier);
}

AAX_IParameterValue* AAX_CParameterValue<float>::Duplicate() const
{
    // Returns a new heap object; nothing in this class deletes it.
    return new AAX_CParameterValue (*this);
}

AAX_CParamID AAX_CParameterValue<float>::Identifier() const   { return mIdentifier; }

// A float value reads only as a float.
bool AAX_CParameterValue<float>::ReadAsBool (bool*) const          { return false; }
bool AAX_CParameterValue<float>::ReadAsInt32 (int32_t*) const      { return false; }
bool AAX_CParameterValue<float>::ReadAsDouble (double*) const      { return false; }
bool AAX_CParameterValue<float>::ReadAsText (AAX_IString*) const   { return false; }

bool AAX_CParameterValue<float>::ReadAsFloat (float* out) const
{
    if (out == nullptr)
        return false;

    *out = mValue;
    return true;
}

void AAX_CParameterValue<float>::StoreIdentifier (AAX_CParamID identifier)
{
    // A null identifier is kept as the empty one rather than read.
    const auto len = identifier != nullptr ? std::strlen (identifier) : 0;
    constexpr auto capacity = static_cast<size_t> (eParemeterDefaultMaxIdentifierSize);

    // An identifier of capacity characters or more is reported, then cut to capacity - 1
    // characters so that the terminator still fits.
    if (len >= capacity)
    {
        AAX::ReportAssertion ("Interfaces\\AAX_CParameter", 194, "len < eParemeterDefaultMaxIdentifierSize");
        std::memcpy (mIdentifier, identifier, capacity - 1);
        mIdentifier[capacity - 1] = '\0';
        return;
    }

    if (len > 0)
        std::memcpy (mIdentifier, identifier, len);

    // Here len is below capacity, so the index is in range; a null or empty identifier gets its
    // terminator at index 0.
    mIdentifier[len] = '\0';
}
