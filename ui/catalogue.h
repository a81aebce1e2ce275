// The window's texts in the language chosen (--lang): the catalogues,
// compiled by lrelease into the program, through Qt's translation system.
// The code writes each text in Russian; Tr gives it in the language whose
// catalogue is installed (lupdate finds the texts by that name, so both
// arguments must be literals).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

namespace vfoot::ui {

inline QString Tr(const char* context, const char* source) { return QCoreApplication::translate(context, source); }

// Installs the catalogue of `language` in the application (which must
// exist), replacing one installed before; false when there is none.
bool InstallCatalogue(const std::string& language);

}  // namespace vfoot::ui
