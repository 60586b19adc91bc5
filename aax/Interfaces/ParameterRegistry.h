#pragma once

#include <map>
#include <string>
#include <vector>

#include "AAX.h"

class AAX_IAutomationDelegate;
class AAX_IParameter;

/** The effect's parameters, owned, in registration order (the order of parameter indices and
    of the chunk's entries), and looked up by identifier.
*/
class ParameterRegistry
{
public:
    ParameterRegistry() = default;
    ~ParameterRegistry();

    /** Admits and owns the parameter unless its identifier is already registered, in which
        case the parameter stays with the caller.
    */
    void AddParameter (AAX_IParameter* parameter);

    /** The parameter with the identifier (compared byte for byte), or null. */
    [[nodiscard]] AAX_IParameter* GetParameterByID (AAX_CParamID identifier) const;

    /** The index of the parameter with the identifier, or -1. */
    [[nodiscard]] int32_t ParameterIndexById (AAX_CParamID identifier) const;

    /** Deletes every parameter in index order. */
    void Clear();

    AAX_IAutomationDelegate* mDelegate = nullptr;
    std::vector<AAX_IParameter*> mParameters;
    std::map<std::string, AAX_IParameter*> mParametersById;

private:
    ParameterRegistry (const ParameterRegistry&) = delete;
    ParameterRegistry& operator= (const ParameterRegistry&) = delete;
};
