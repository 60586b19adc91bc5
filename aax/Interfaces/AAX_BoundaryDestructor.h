#pragma once

/** The destructor entries of an interface whose objects cross the host boundary although
    the interface has a virtual destructor: the string and the MIDI node, whose operations the
    other side calls by position.

    Windows hosts are built with Microsoft's compiler, which gives a virtual destructor one
    table entry: the scalar deleting destructor, called with flags whose low bit asks it to
    free the object as well. g++, mingw's too, gives it two (the complete and the deleting
    destructor), which would put every later operation one entry off. So on Windows such an
    interface opens with one entry of ours that behaves as Microsoft's, and declares its C++
    destructor after the last operation, where g++'s two entries trail everything the host
    calls: delete through the interface keeps working in our own code. The module never
    deletes an object the host made. Elsewhere the interface keeps the usual layout.

    AAX_BOUNDARY_DESTRUCTOR_FIRST (Interface) stands where the destructor's entry is, first
    in the class; AAX_BOUNDARY_DESTRUCTOR_LAST (Interface) ends the class.
*/
#if defined (_WIN32)
 #define AAX_BOUNDARY_DESTRUCTOR_FIRST(Interface) \
    /** Microsoft's scalar deleting destructor: destroys, and frees when bit 0 of flags is set. */ \
    virtual void* ScalarDeletingDestructor (unsigned int flags) \
    { \
        void* const self = this; \
        if ((flags & 1u) != 0) \
            delete this; \
        else \
            this->~Interface(); \
        return self; \
    }

 #define AAX_BOUNDARY_DESTRUCTOR_LAST(Interface) \
 public: \
    virtual ~Interface() = default;
#else
 #define AAX_BOUNDARY_DESTRUCTOR_FIRST(Interface) \
    virtual ~Interface() = default;

 #define AAX_BOUNDARY_DESTRUCTOR_LAST(Interface)
#endif
