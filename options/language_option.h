// --lang LANG: the language of what a program shows people (the window,
// the match pages, the tournament report), one of the catalogues'.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace vfoot::options {

// Binds --lang to `language` (left at the default, Russian, unless given);
// a language without a catalogue is a usage error that lists those there are.
CLI::Option* AddLanguageOption(CLI::App& app, std::string& language, const std::string& what);

}  // namespace vfoot::options
