// The module of in-process Python agents (see python_module.h): the embedded
// interpreter and the Python agent, behind one entry point.
#include "cli/python_module.h"
#include "pyagent/python_agent.h"
#include "sandbox/seat_teams.h"

extern "C" vfoot::sandbox::PythonLoader vfoot_python_agent_loader() { return &vfoot::pyagent::LoadPythonAgent; }
