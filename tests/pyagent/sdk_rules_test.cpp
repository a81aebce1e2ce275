// The agent rules have one source, sdk/rules.txt: the C header carries it
// as its rules block and the Python module, written by the build, as RULES
// and in its documentation.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "pyagent/interpreter.h"

namespace vfoot::pyagent {
namespace {

// Binary mode keeps line ends as they are, so texts compare byte for byte. A file that cannot be
// opened gives an empty string, not an error, which is why the rules are checked for being empty
// first.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string Rules = Read(VFOOT_SOURCE_DIR "/sdk/rules.txt");

TEST(SdkRules, TheHeaderCarriesTheRulesText) {
  ASSERT_FALSE(Rules.empty());
  const std::string header = Read(VFOOT_SOURCE_DIR "/sdk/vfoot_agent.h");
  // Begins after the whole marker line and ends where the closing marker's line starts, so that
  // just complete lines are cut out.
  const auto begin = header.find('\n', header.find("(rules begin")) + 1;
  const auto end = header.find(" *   (rules end)");
  ASSERT_LT(begin, end);
  std::istringstream lines(header.substr(begin, end - begin));
  std::string fromHeader;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(line.rfind(" *", 0), 0u) << line;
    // Drops the three characters " * ", while a bare " *" becomes an empty line.
    fromHeader += (line.size() > 3 ? line.substr(3) : "") + "\n";
  }
  EXPECT_EQ(fromHeader, Rules) << "run: cmake --build build --target sdk-rules";
}

TEST(SdkRules, ThePythonModuleCarriesTheRulesText) {
  std::string problem;
  // The interpreter must run before the Python calls below.
  ASSERT_TRUE(StartInterpreter(BuildSearchPath(VFOOT_PYTHON_SDK_DIR), problem)) << problem;
  PyObject* module = PyImport_ImportModule("vfoot_agent");
  ASSERT_NE(module, nullptr);
  PyObject* rules = PyObject_GetAttrString(module, "RULES");
  PyObject* doc = PyObject_GetAttrString(module, "__doc__");
  ASSERT_TRUE(rules != nullptr && doc != nullptr);
  EXPECT_EQ(PyUnicode_AsUTF8(rules), Rules);
  EXPECT_NE(std::string(PyUnicode_AsUTF8(doc)).find("THE RULES\n" + Rules), std::string::npos);
  // Released last, because PyUnicode_AsUTF8 returns a buffer owned by the string object.
  Py_DECREF(rules);
  Py_DECREF(doc);
  Py_DECREF(module);
}

}  // namespace
}  // namespace vfoot::pyagent
