/*
 * Turns result codes into exceptions. Each code given at construction or assignment is checked
 * against the accepted set, and any other code is thrown as a ResultError.
 */
#include "Interfaces/AAX_CheckedResult.h"

#include <utility>

#include "Interfaces/AAX_Assert.h"

AAX_CheckedResult::AAX_CheckedResult (AAX_Result code)
    : mCurrentResult (code)
{
    Verify();
}

AAX_CheckedResult& AAX_CheckedResult::operator= (AAX_Result code)
{
    mCurrentResult = code;
    Verify();
    return *this;
}

void AAX_CheckedResult::Verify()
{
    if (mAcceptedResults.count (mCurrentResult) != 0)
        return;

    AAX::Exception::ResultError error (mCurrentResult);
    mLastError = mCurrentResult;
    // Reset to success before throwing, with the code kept in mLastError.
    mCurrentResult = AAX_SUCCESS;

    AAX::TraceMessage (AAX::tracePriorityCheckedResult, "AAX_CheckedResult - throwing %s", error.Description().c_str());
    throw std::move (error);
}
