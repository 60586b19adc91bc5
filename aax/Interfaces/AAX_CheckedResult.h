#pragma once

#include <set>

#include "AAX_Exception.h"

/** Turns an unwanted result code into an exception.

    Every code stored in it, at construction or by assignment, is checked: a code outside
    the accepted set (only AAX_SUCCESS) is traced at AAX::tracePriorityCheckedResult and thrown
    as AAX::Exception::ResultError. A plain value for use on one thread.
*/
class AAX_CheckedResult
{
public:
    /** Stores the code and checks it; throws AAX::Exception::ResultError when it is not accepted. */
    AAX_CheckedResult (AAX_Result code);

    /** Stores the code and checks it again. */
    AAX_CheckedResult& operator= (AAX_Result code);

    /** Returns quietly for an accepted code; otherwise remembers it as the last error, resets
        the current code to 0, traces and throws.
    */
    void Verify();

    [[nodiscard]] AAX_Result CurrentResult() const noexcept   { return mCurrentResult; }
    [[nodiscard]] AAX_Result LastError() const noexcept       { return mLastError; }

private:
    AAX_Result mCurrentResult;
    AAX_Result mLastError = AAX_SUCCESS;
    std::set<AAX_Result> mAcceptedResults { AAX_SUCCESS };
};
