// Build step: turns the catalogues (converted to the gettext format by
// lconvert) into the table the programs look their texts up in, so that
// layers without Qt read the very catalogues the window reads.
//
//   vfoot_po_table OUT.cpp LANGUAGE=FILE.po ...   (the default language first)
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "lang/po_file.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vfoot_po_table OUT.cpp LANGUAGE=FILE.po ...\n";
    return 2;
  }
  std::ostringstream languages, entries;
  std::size_t count = 0;
  for (int k = 2; k < argc; ++k) {
    const std::string argument = argv[k];
    const auto equals = argument.find('=');
    if (equals == std::string::npos) {
      std::cerr << "vfoot_po_table: " << argument << " is not LANGUAGE=FILE.po\n";
      return 2;
    }
    const std::string language = argument.substr(0, equals), file = argument.substr(equals + 1);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      std::cerr << "vfoot_po_table: cannot read " << file << "\n";
      return 1;
    }
    languages << "    " << vfoot::lang::CppLiteral(language) << ",\n";
    try {
      for (const vfoot::lang::PoEntry& e : vfoot::lang::ParsePo(text.str())) {
        // Texts not translated yet stay as the code writes them.
        if (e.Translation.empty() || e.Fuzzy) continue;
        entries << "    {" << vfoot::lang::CppLiteral(language) << ", " << vfoot::lang::CppLiteral(e.Context) << ", "
                << vfoot::lang::CppLiteral(e.Source) << ", " << vfoot::lang::CppLiteral(e.Translation) << "},\n";
        ++count;
      }
    } catch (const std::exception& error) {
      std::cerr << "vfoot_po_table: " << file << ": " << error.what() << "\n";
      return 1;
    }
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made from the catalogues by vfoot_po_table; not to be edited.\n"
         "#include \"lang/catalogue_table.h\"\n\n"
         "namespace vfoot::lang {\n\n"
         "const char* const CatalogueLanguages[] = {\n"
      << languages.str() << "    nullptr};\n\nconst CatalogueEntry CatalogueEntries[] = {\n"
      << entries.str() << "    {nullptr, nullptr, nullptr, nullptr}};\n\nconst std::size_t CatalogueEntryCount = "
      << count << ";\n\n}  // namespace vfoot::lang\n";
  out.close();
  if (!out) {
    std::cerr << "vfoot_po_table: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
