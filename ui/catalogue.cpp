/*
 * Loads a language's compiled texts and swaps them in for the current ones.
 */
#include "ui/catalogue.h"

#include <QTranslator>
#include <memory>

namespace vfoot::ui {

bool InstallCatalogue(const std::string& language) {
  static std::unique_ptr<QTranslator> installed;
  auto catalogue = std::make_unique<QTranslator>();
  // Loading comes first, so a failure leaves the present catalogue installed.
  if (!catalogue->load(QStringLiteral(":/i18n/vfoot_%1.qm").arg(QString::fromStdString(language)))) return false;
  if (installed) QCoreApplication::removeTranslator(installed.get());
  QCoreApplication::installTranslator(catalogue.get());
  // The application does not own its translators; this static keeps the new one alive and frees
  // the old, already removed one.
  installed = std::move(catalogue);
  return true;
}

}  // namespace vfoot::ui
