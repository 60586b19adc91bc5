# Applies the build's patches of JUCE's AAX wrapper to a wrapper text in which one patched
# passage appears twice and another not at all, as a changed JUCE might have it: the patching
# must stop with its message rather than build a wrapper that lost a patch.
#
#     cmake -DWRAPPER=<installed juce_AAX_Wrapper.cpp> -P WrapperPatchesCheck.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../../aax/JuceAaxWrapperPatches.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../aax/JuceAaxWrapperNullPlaces.cmake")

file(READ "${WRAPPER}" text)

# The installed wrapper takes every patch: both objects hold JUCE with the thread, making an
# effect, destroying one and describing them take the module's lock, and the six GUI entry
# points (view contents, container, its removal, size, highlight, destruction) lock.
set(patched "${text}")
vellomaric_patch_wrapper_message_thread(patched "${WRAPPER}")
string(REGEX MATCHALL "ModuleJuce libraryInitialiser;" members "${patched}")
string(REGEX MATCHALL "const (AAXClasses::)?ModuleLock moduleLock;" moduleLocks "${patched}")
string(REGEX MATCHALL "const HostCallLock hostCallLock;" locks "${patched}")
list(LENGTH members numMembers)
list(LENGTH moduleLocks numModuleLocks)
list(LENGTH locks numLocks)

if(NOT numMembers EQUAL 2 OR NOT numModuleLocks EQUAL 3 OR NOT numLocks EQUAL 6)
    message(FATAL_ERROR "the installed wrapper took ${numMembers} thread members, ${numModuleLocks} "
                        "module locks and ${numLocks} locks")
endif()

# Fourteen entries look at the host's place for their answer before they write to it, and the
# parameter lookup at the identifier.
vellomaric_patch_wrapper_null_places(patched "${WRAPPER}")
string(REGEX MATCHALL "if \\([A-Za-z]+ == nullptr\\)\n                return AAX_ERROR_[A-Z_]+" nullChecks "${patched}")
list(LENGTH nullChecks numNullChecks)

string(FIND "${patched}" "return paramID != nullptr ? paramMap" identifierCheck)

if(NOT numNullChecks EQUAL 14 OR identifierCheck EQUAL -1)
    message(FATAL_ERROR "the installed wrapper took ${numNullChecks} checks of a null place, "
                        "and its parameter lookup ${identifierCheck}")
endif()

message(STATUS "the installed wrapper takes every patch")

# A changed one does not.
string(REPLACE "void DeleteViewContainer() override" "void DeleteViewContainer() override final" changed "${text}")
vellomaric_patch_wrapper_message_thread(changed "changed wrapper")
message(FATAL_ERROR "a changed wrapper was patched without complaint")
