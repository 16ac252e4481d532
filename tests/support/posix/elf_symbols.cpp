/*
 * Lists the names an ELF shared object exports by reading the file itself, without loading it. The
 * whole file is taken into memory, and an Image copies structures and names out of it, throwing
 * when one would reach outside the bytes. The walk goes from the file header to the section
 * headers, then to each dynamic symbol table and the string table linked to it.
 */
#include "support/posix/elf_symbols.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kri::test {
namespace {

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of an ELF image with every read bounds-checked, so a damaged file is refused
// rather than read past its end.
class Image {
 public:
    Image(std::vector<char> bytes, std::string path)
        : bytes_(std::move(bytes)), path_(std::move(path)) {}

    template <typename T>
    T At(std::size_t offset) const {
        // The offset is compared first so that the subtraction cannot wrap. In a file of 100
        // bytes, a 64-byte structure at offset 40 is refused, since only 60 bytes remain.
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) Refuse("truncated");
        T value;
        // Copied rather than cast, because a file offset need not be aligned for T.
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }

    // The NUL-terminated name at `offset` within the string table [start, start + size).
    std::string Name(std::size_t start, std::size_t size, std::size_t offset) const {
        if (start > bytes_.size() || size > bytes_.size() - start || offset >= size)
            Refuse("bad string table");
        const char* first = bytes_.data() + start + offset;
        // The search stops at the table's end: with size 10 and offset 7 it looks at three bytes.
        const char* end = static_cast<const char*>(std::memchr(first, '\0', size - offset));
        if (end == nullptr) Refuse("unterminated name");
        return std::string(first, end);
    }

    [[noreturn]] void Refuse(const char* why) const {
        throw std::runtime_error(path_ + ": not a readable ELF object (" + why + ")");
    }

 private:
    std::vector<char> bytes_;
    std::string path_;
};

}  // namespace

std::vector<std::string> DefinedDynamicSymbols(const std::string& path) {
    const Image image(ReadFile(path), path);
    const auto header = image.At<ElfW(Ehdr)>(0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) image.Refuse("no ELF magic");
    // ElfW picks the structures of this process's word size, so a file of the other class would be
    // decoded with the wrong layout.
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
        image.Refuse("other word size");

    std::vector<std::string> names;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const auto section = image.At<ElfW(Shdr)>(header.e_shoff + i * sizeof(ElfW(Shdr)));
        if (section.sh_type != SHT_DYNSYM) continue;
        if (section.sh_link >= header.e_shnum) image.Refuse("bad string table link");
        const auto strings =
            image.At<ElfW(Shdr)>(header.e_shoff + section.sh_link * sizeof(ElfW(Shdr)));
        // Entry 0 of an ELF symbol table is reserved and names no symbol.
        for (std::size_t s = 1; s < section.sh_size / sizeof(ElfW(Sym)); ++s) {
            const auto symbol = image.At<ElfW(Sym)>(section.sh_offset + s * sizeof(ElfW(Sym)));
            // An undefined symbol is an import, not an export.
            if (symbol.st_shndx == SHN_UNDEF) continue;
            names.push_back(image.Name(strings.sh_offset, strings.sh_size, symbol.st_name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kri::test
