#include "Interfaces/ParameterRegistry.h"

#include <cstring>

#include "Interfaces/AAX_IParameter.h"

ParameterRegistry::~ParameterRegistry()
{
    Clear();
}

void ParameterRegistry::AddParameter (AAX_IParameter* parameter)
{
    if (parameter == nullptr)
        return;

    const auto* const identifier = parameter->Identifier();

    // A second parameter under a known identifier would break the one-to-one lookup; it
    // stays with the caller.
    if (identifier == nullptr || GetParameterByID (identifier) != nullptr)
        return;

    // Room is made first, so that a failed allocation leaves the parameter with the caller
    // and the two containers in step.
    mParameters.reserve (mParameters.size() + 1);
    parameter->AssignAutomationDelegate (mDelegate);
    mParametersById.emplace (identifier, parameter);
    mParameters.push_back (parameter);
}

AAX_IParameter* ParameterRegistry::GetParameterByID (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return nullptr;

    const auto found = mParametersById.find (identifier);
    return found != mParametersById.end() ? found->second : nullptr;
}

int32_t ParameterRegistry::ParameterIndexById (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return -1;

    for (size_t index = 0; index < mParameters.size(); ++index)
    {
        const auto* const parameter = mParameters[index];

        if (parameter != nullptr && parameter->Identifier() != nullptr
             && std::strcmp (parameter->Identifier(), identifier) == 0)
            return static_cast<int32_t> (index);
    }

    return -1;
}

void ParameterRegistry::Clear()
{
    // Emptied before the deletions, so that nothing a parameter's destructor reaches (its
    // automation delegate, for one) finds a parameter that is half gone.
    auto parameters = std::move (mParameters);
    mParameters.clear();
    mParametersById.clear();

    for (auto* parameter : parameters)
        delete parameter;
}
