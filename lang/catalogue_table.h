// The table made from the catalogues at build time (po_to_table.cpp).
#pragma once

#include <cstddef>

namespace vfoot::lang {

struct CatalogueEntry {
  const char* Language;
  const char* Context;
  const char* Source;
  const char* Translation;
};

// The languages with a catalogue, the default first; ends with nullptr.
extern const char* const CatalogueLanguages[];
// Every translated text of every language; CatalogueEntryCount of them.
extern const CatalogueEntry CatalogueEntries[];
extern const std::size_t CatalogueEntryCount;

}  // namespace vfoot::lang
