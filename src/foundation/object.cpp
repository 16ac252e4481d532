#include "foundation/object.h"

KRIException* KRIException::Clone() const { return new KRIException(); }

const char* KRIException::Message() const { return ""; }
