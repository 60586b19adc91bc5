#pragma once

#include "AAX.h"

class AAX_IString;

/** A parameter's identifier and current value, read as the type it holds.

    Implemented by the library's value holder; parameters hand out detached copies whose
    owner deletes them. Each Read operation answers false and writes nothing when the value
    is not of that type.
*/
class AAX_IParameterValue
{
public:
    AAX_IParameterValue() = default;
    // Copied by the implementations' Duplicate; declared, since the destructor is.
    AAX_IParameterValue (const AAX_IParameterValue&) = default;
    AAX_IParameterValue& operator= (const AAX_IParameterValue&) = default;
    virtual ~AAX_IParameterValue() = default;

    virtual AAX_IParameterValue* Duplicate() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual bool ReadAsBool (bool* out) const = 0;
    virtual bool ReadAsInt32 (int32_t* out) const = 0;
    virtual bool ReadAsFloat (float* out) const = 0;
    virtual bool ReadAsDouble (double* out) const = 0;
    virtual bool ReadAsText (AAX_IString* out) const = 0;
};
