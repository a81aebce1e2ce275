// A team's agent written in Python: "agent.py" (or a folder holding it)
// imported into the embedded interpreter, its act(view, robot) called once
// per robot exactly as a library's entry point is (same order, a fresh copy
// of the block per call, the label copied back), or its act_team(view,
// robots) once per team and tick. Whatever the agent does in Python costs
// only its own robots: an exception is a fault of kind exception with its
// traceback on standard error (the team's log), a result that is not two
// numbers per robot is malformed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "agents/team_agent.h"
#include "pyagent/interpreter.h"

namespace vfoot::pyagent {

// The file a Python agent's module is: `path` itself, or its "agent.py".
std::filesystem::path AgentModuleFile(const std::filesystem::path& path);

// PythonAgent::Load with this program's search path (the SDK module found
// beside the program): how a program that plays in-process loads a team's
// Python agent.
std::unique_ptr<TeamAgent> LoadPythonAgent(const std::filesystem::path& path, int32_t count, std::string& problem);

class PythonAgent final : public TeamAgent {
 public:
  ~PythonAgent() override;
  PythonAgent(const PythonAgent&) = delete;
  PythonAgent& operator=(const PythonAgent&) = delete;

  // Imports the agent at `path` (its folder first on the search path) for
  // a match of `count` bodies. nullptr when it cannot play, with the reason
  // in `problem`, naming file and line where there is one: a syntax or
  // import error (its traceback also on standard error), no act or
  // act_team, or one that is no function.
  static std::unique_ptr<PythonAgent> Load(const std::filesystem::path& path, const PythonSearchPath& search,
                                           int32_t count, std::string& problem);

  void PlayTeam(WorldSnapshot& view, int32_t first, int32_t last, int32_t keep, WorldSnapshot& kept,
                AgentAnswer* answers) override;

  // Whether the module defines act_team (then called once per team).
  bool PlaysByTeam() const;

 private:
  struct State;
  explicit PythonAgent(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vfoot::pyagent
