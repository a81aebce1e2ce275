// Unit About: TForm2, the second window. A plain dialog shown at start-up;
// nothing refers to it afterwards and closing it only hides it.
#pragma once

#include <QDialog>

#include "ui/controls.h"

namespace vfoot::ui {

class TForm2 : public QDialog {
 public:
  explicit TForm2(QWidget* owner = nullptr);

  ImageView* Image1 = nullptr;  // hidden
  Timer Timer1;                 // enabled, no handler
};

}  // namespace vfoot::ui
