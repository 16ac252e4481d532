// Reading the dynamic symbol table of an ELF shared object, to check what a built module
// exports.
//
// Thread rules: a pure function of the file's contents.
#pragma once

#include <string>
#include <vector>

namespace kri::test {

// The names of the symbols `path` defines in its dynamic symbol table (those it exports),
// sorted. Only objects of this machine's word size are read. Throws std::runtime_error when
// the file cannot be read or is no such ELF object.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path);

}  // namespace kri::test
