// KRIObject, the root of the module's own classes, and the exception family rooted at
// KRIException. Exceptions are raised only for exhausted memory and for misuse of
// file-system items; nothing in the module catches them by type, and the entry point
// catches everything so that none reaches the host.
//
// Thread rules: stateless types; safe from any thread.
#pragma once

class KRIException {
 public:
    virtual ~KRIException() = default;
    // A newly allocated plain KRIException, whatever the dynamic type of this one.
    virtual KRIException* Clone() const;
    // Every member of the family reports the empty message.
    virtual const char* Message() const;
};

class KRIObject {
 public:
    virtual ~KRIObject() = default;

    // Raised when the C runtime heap refuses a request, or the host's refuses one that
    // cannot fall back to null.
    class MemoryAllocationFailure : public KRIException {
     public:
        ~MemoryAllocationFailure() override = default;
    };
};
