// First pass of the pattern compiler: class names ("[:alpha:]") and backslash shorthands
// ("\d", "\s", "\t" ...) become the plain bracket expressions and bytes they stand for.
// The replacement is purely textual and runs row by row over the whole text, each row
// seeing what the rows before it wrote: "\s" becomes "[ \f\t\v]", whose "\f", "\t" and
// "\v" the later rows turn into control bytes. An escaped backslash protects nothing, and
// a class name inside a bracket expression is replaced in place.
//
// Thread rules: a pure function.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// The pattern with every substitution made; time linear in the pattern's length.
KRIString SubstituteShorthands(const KRIString& pattern);

}  // namespace kri
