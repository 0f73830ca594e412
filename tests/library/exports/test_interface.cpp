// The interface header, the built libQX420.so and its symbol table agree:
// every function qx420.h declares resolves in the loaded library, and every
// symbol the library exports is declared in qx420.h. The names are read from
// the header itself (each declaration starts with QX420_API), so a new family
// needs nothing here.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/declared_exports.h"
#include "support/file_bytes.h"

namespace {

// The names of the symbols a 64-bit ELF shared object defines and exports:
// defined entries of its dynamic symbol table with global, weak or unique
// binding and default or protected visibility.
std::vector<std::string> exportedSymbols(const std::string& path) {
  const std::string image = qxtest::fileBytes(path);
  auto at = [&](std::size_t offset, auto& value) {
    if (offset + sizeof value > image.size()) throw std::runtime_error("truncated ELF file " + path);
    std::memcpy(&value, image.data() + offset, sizeof value);
  };
  Elf64_Ehdr file;
  at(0, file);
  if (std::memcmp(file.e_ident, ELFMAG, SELFMAG) != 0 || file.e_ident[EI_CLASS] != ELFCLASS64)
    throw std::runtime_error("not a 64-bit ELF file: " + path);
  std::vector<Elf64_Shdr> sections(file.e_shnum);
  for (std::size_t k = 0; k < sections.size(); ++k) at(file.e_shoff + k * file.e_shentsize, sections[k]);
  std::vector<std::string> names;
  for (const Elf64_Shdr& table : sections) {
    if (table.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr& strings = sections.at(table.sh_link);
    for (std::size_t k = 1; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym symbol;
      at(table.sh_offset + k * sizeof symbol, symbol);
      const int binding = ELF64_ST_BIND(symbol.st_info);
      const int visibility = ELF64_ST_VISIBILITY(symbol.st_other);
      if (symbol.st_shndx == SHN_UNDEF) continue;
      if (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE) continue;
      if (visibility != STV_DEFAULT && visibility != STV_PROTECTED) continue;
      if (symbol.st_name >= strings.sh_size) throw std::runtime_error("bad symbol name in " + path);
      names.emplace_back(image.c_str() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

TEST(Interface, EveryDeclaredFunctionResolvesInTheLibrary) {
  const std::set<std::string> declared = qxtest::declaredExportNames();
  // The header is read at all: the start and the end of the library are in it.
  ASSERT_TRUE(declared.count("INITDLL250") && declared.count("TERMDLL")) << QX_INTERFACE_HEADER;
  void* library = dlopen(QX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const std::string& name : declared) EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name << " not exported";
  dlclose(library);
}

// AddressSanitizer's instrumentation gives each instrumented global an ODR
// indicator "__odr_asan.<name>", which GCC exports even where the global
// itself is hidden; the sanitizer build's library has one per data area.
bool addedBySanitizer(const std::string& name) { return name.rfind("__odr_asan.", 0) == 0; }

TEST(Interface, EveryExportedSymbolIsDeclared) {
  const std::set<std::string> declared = qxtest::declaredExportNames();
  const std::vector<std::string> exported = exportedSymbols(QX_LIBRARY_PATH);
  ASSERT_FALSE(exported.empty());
  for (const std::string& name : exported) {
    if (addedBySanitizer(name)) continue;
    EXPECT_TRUE(declared.count(name)) << name << " is exported by the library but not declared in qx420.h";
  }
}

}  // namespace
