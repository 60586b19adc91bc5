#pragma once

#include "AAX_IParameterValue.h"

/** Longest identifier a parameter keeps, including its NUL. */
enum AAX_EParameterDefaults : int32_t
{
    eParemeterDefaultMaxIdentifierSize = 32
};

/** A parameter's identifier (at most 31 characters) and current real value. */
template <typename T>
class AAX_CParameterValue;

template <>
class AAX_CParameterValue<float>  : public AAX_IParameterValue
{
public:
    /** Value 0; the identifier is stored as StoreIdentifier does it. */
    explicit AAX_CParameterValue (AAX_CParamID identifier);
    AAX_CParameterValue (const AAX_CParameterValue& other) = default;

    AAX_IParameterValue* Duplicate() const override;
    AAX_CParamID Identifier() const override;
    bool ReadAsBool (bool* out) const override;
    bool ReadAsInt32 (int32_t* out) const override;
    bool ReadAsFloat (float* out) const override;
    bool ReadAsDouble (double* out) const override;
    bool ReadAsText (AAX_IString* out) const override;

    /** Copies the identifier, cut to 31 characters (with an assertion report) when longer. */
    void StoreIdentifier (AAX_CParamID identifier);

    [[nodiscard]] float Get() const noexcept   { return mValue; }
    void Set (float value) noexcept            { mValue = value; }

private:
    char mIdentifier[eParemeterDefaultMaxIdentifierSize] {};
    float mValue = 0.0f;
};
