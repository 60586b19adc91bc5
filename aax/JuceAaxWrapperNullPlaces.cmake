# Checked replacements in the build's copy of JUCE's AAX wrapper: each passage must occur
# exactly once in the installed file, or the configure step stops (cmake/JucePatches.cmake).

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/JucePatches.cmake")

set(vellomaric_aax_null_place_patches "${CMAKE_CURRENT_LIST_DIR}/JuceAaxWrapperNullPlaces.cmake")

# ----------------------------------------------------------------------------------------
# Answers the host asks for through a null place, and parameters named by a null identifier.
#
# The wrapper writes its answers through the host's pointers without looking at them, so a
# host that passes a null one for a name, a value, a count, a chunk, a private field or the
# editor's size crashes in the plug-in. Each of these entries answers what the library's own
# effect entries answer for a null place (the null-argument result; the string-conversion
# result for a name of a given length) and writes and does nothing else. A field reset that
# filled nothing does not report success either: the host would run the algorithm on a field
# it believes filled. Chunks other than the wrapper's own still go to the library first, which
# checks their identifier before the place.

# Puts the check of one place after a passage of the wrapper that occurs once.
function(vellomaric_answer_null_place text_variable file passage place answer)
    set(text "${${text_variable}}")
    vellomaric_return_early_after("${vellomaric_aax_null_place_patches}" text "${file}"
        "${passage}" "${place} == nullptr" "${answer}")
    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()

function(vellomaric_patch_wrapper_null_places text_variable file)
    set(text "${${text_variable}}")
    set(null AAX_ERROR_NULL_ARGUMENT)
    set(opening "override\n        {\n")

    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetNumberOfChunks (int32_t* numChunks) const ${opening}" numChunks ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkID) const ${opening}" chunkID ${null})
    vellomaric_answer_null_place(text "${file}"
        "return AAX_CEffectParameters::GetChunkSize (chunkID, oSize);\n" oSize ${null})
    vellomaric_answer_null_place(text "${file}"
        "return AAX_CEffectParameters::GetChunk (chunkID, oChunk);\n" oChunk ${null})
    vellomaric_answer_null_place(text "${file}"
        "return AAX_CEffectParameters::SetChunk (chunkID, chunk);\n" chunk ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result ResetFieldData (AAX_CFieldIndex fieldIndex, void* data, uint32_t dataSize) const ${opening}" data ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetNumberOfChanges (int32_t* numChanges) const ${opening}" numChanges ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetParameterValueFromString (AAX_CParamID paramID, double* result, const AAX_IString& text) const ${opening}" result ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetParameterStringFromValue (AAX_CParamID paramID, double value, AAX_IString* result, int32_t maxLen) const ${opening}" result ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetParameterNormalizedValue (AAX_CParamID paramID, double* result) const ${opening}" result ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetParameterNameOfLength (AAX_CParamID paramID, AAX_IString* result, int32_t maxLen) const ${opening}"
        result AAX_ERROR_INVALID_STRING_CONVERSION)
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetParameterName (AAX_CParamID paramID, AAX_IString* result) const ${opening}" result ${null})
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID paramID, double* result) const ${opening}" result ${null})

    # The editor's size, asked for through its GUI object.
    vellomaric_answer_null_place(text "${file}"
        "AAX_Result GetViewSize (AAX_Point* viewSize) const ${opening}" viewSize ${null})

    # A null identifier names no parameter: the entries that look a parameter up answer for
    # it as for any identifier of none, where the lookup would read through it.
    vellomaric_replace_once_in("${vellomaric_aax_null_place_patches}" text "${file}"
        "            return paramMap [AAXClasses::getAAXParamHash (paramID)];\n"
        "            return paramID != nullptr ? paramMap [AAXClasses::getAAXParamHash (paramID)] : nullptr;\n")

    set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
