// vfoot: the window program. Runs the match of the current directory.
#include "pyagent/python_agent.h"
#include "sandbox/seat_teams.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  // The window embeds Python for the teams it plays in its own process.
  vfoot::sandbox::SetInProcessPython(&vfoot::pyagent::LoadPythonAgent);
  return vfoot::ui::RunApplication(argc, argv);
}
