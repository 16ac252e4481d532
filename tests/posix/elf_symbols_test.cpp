// The ELF reader that lists what a built module exports, checked against a system library.
#include "support/posix/elf_symbols.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/loaded_module.h"

namespace kri::test {
namespace {

TEST(ElfSymbolsTest, ListsOnlyTheSymbolsALibraryDefines) {
    void* libm = dlopen("libm.so.6", RTLD_NOW);
    ASSERT_NE(libm, nullptr) << dlerror();
    link_map* map = nullptr;
    // The reader needs a file path, and "libm.so.6" is only a name the loader searches for, so the
    // link map supplies the path it found.
    ASSERT_EQ(dlinfo(libm, RTLD_DI_LINKMAP, &map), 0) << dlerror();
    const std::string path = map->l_name;
    dlclose(libm);
    const std::vector<std::string> symbols = DefinedDynamicSymbols(path);
    // Binary search also relies on the list being sorted, which the reader must keep to.
    EXPECT_TRUE(std::binary_search(symbols.begin(), symbols.end(), "cos")) << path;
    EXPECT_FALSE(std::binary_search(symbols.begin(), symbols.end(), "__assert_fail"))
        << "libm imports it from libc; an import is not an export";
}

TEST(ElfSymbolsTest, RefusesAFileThatIsNoElfObject) {
    const std::string path = testing::TempDir() + "fake_host_not_elf.so";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The literal is split because E is a hex digit and would otherwise join the \x7f escape. The
    // magic bytes are right but no whole header follows, so checking the magic alone would not
    // refuse this file.
    std::fputs("\x7f" "ELF but truncated", file);
    std::fclose(file);
    EXPECT_THROW(DefinedDynamicSymbols(path), std::runtime_error);
    EXPECT_THROW(DefinedDynamicSymbols(path + ".missing"), std::runtime_error);
    EXPECT_THROW(LoadedModule(path.c_str()), std::runtime_error);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kri::test
