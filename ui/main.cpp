// vfoot: the window program. Runs the match of the current directory.
#include "ui/startup.h"

int main(int argc, char** argv) { return vfoot::ui::RunApplication(argc, argv); }
