// Loading the two agent libraries of a match folder.
#include "agents/agent_library.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cfenv>
#include <cstring>
#include <optional>

#include "agents/agents.h"
#include "config/find_file.h"

namespace vfoot {
namespace {

std::string LoaderMessage(const char* fallback) {
  const char* text = dlerror();
  return text != nullptr ? text : fallback;
}

// The team's agent in a match folder: a library first (the ".dll" name, then
// the ".so" name), then a Python file, a folder holding agent.py, and an
// executable; each matched exactly, then ignoring case.
std::optional<std::filesystem::path> FindTeamAgent(const std::filesystem::path& dir, const std::string& stem) {
  for (const char* suffix : {".dll", ".so", ".py"}) {
    if (auto file = FindFile(dir, stem + suffix)) return file;
  }
  if (auto found = FindFile(dir, stem)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(*found / "agent.py", error) ||
        (std::filesystem::is_regular_file(*found, error) && access(found->c_str(), X_OK) == 0)) {
      return found;
    }
  }
  return std::nullopt;
}

TeamLibrary LoadTeam(const TeamFiles& files, int team) {
  TeamLibrary loaded;
  const auto& path = files.Path[team - 1];
  loaded.Problem = files.Problem[team - 1];
  if (!path) return loaded;
  loaded.Path = *path;
  if (files.Kind[team - 1] != AgentKind::Library) return loaded;
  loaded.Library = OpenLibrary(*path, loaded.Problem);
  if (loaded.Library == nullptr) return loaded;
  const std::string name = "Team" + std::to_string(team) + "_Agent";
  loaded.Entry = reinterpret_cast<AgentEntry>(FindEntry(loaded.Library, name.c_str(), loaded.Problem));
  return loaded;
}

// Called, a variable would only fault on every call. The loader knows the
// symbol's type; when the symbol it finds at the address is not the one by
// that name (a resolved indirect function lies elsewhere), nothing is
// concluded.
std::optional<std::string> DataSymbolProblem(void* address, const char* name) {
  Dl_info info{};
  void* entry = nullptr;  // the symbol's ElfW(Sym)
  if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr || info.dli_sname == nullptr ||
      std::strcmp(info.dli_sname, name) != 0) {
    return std::nullopt;
  }
  const unsigned type = ELF64_ST_TYPE(static_cast<const ElfW(Sym)*>(entry)->st_info);
  if (type != STT_OBJECT && type != STT_COMMON && type != STT_TLS) return std::nullopt;
  return std::string(info.dli_fname != nullptr ? info.dli_fname : "the library") + ": " + name +
         " is a variable, not a function";
}

}  // namespace

void* OpenLibrary(const std::filesystem::path& path, std::string& problem) {
  // The loader would wait forever for a writer on a FIFO; a folder it cannot
  // load either. Anything but a regular file (or a link to one) is no library.
  if (const auto kind = IrregularFileKind(path)) {
    problem = path.string() + " is " + *kind;
    return nullptr;
  }
  // A name without a slash would make the loader search its library path
  // instead of opening this very file.
  std::string name = path.string();
  if (name.find('/') == std::string::npos) name = "./" + name;
  // Its constructors run now: one built with fast-math options switches the
  // processor to flush denormals to zero, which must not reach our physics.
  std::fenv_t environment;
  std::fegetenv(&environment);
  dlerror();
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::fesetenv(&environment);
  if (library == nullptr) problem = LoaderMessage(("cannot load " + name).c_str());
  return library;
}

void* FindEntry(void* library, const char* name, std::string& problem) {
  dlerror();
  void* address = dlsym(library, name);
  if (address == nullptr) {
    problem = LoaderMessage((std::string(name) + " not found").c_str());
    return nullptr;
  }
  if (const auto data = DataSymbolProblem(address, name)) {
    problem = *data;
    return nullptr;
  }
  return address;
}

TeamFiles FindTeamFiles(const std::filesystem::path& dir,
                        const std::array<std::optional<std::filesystem::path>, 2>& given) {
  TeamFiles files;
  for (int t = 0; t < 2; ++t) {
    const std::string stem = "Team" + std::to_string(t + 1);
    if (given[t]) {
      if (auto command = ParseInterpreterCommand(given[t]->string())) {
        files.Path[t] = command->Words.front();
        files.Kind[t] = AgentKind::Program;
        files.Words[t] = command->Words;
        continue;
      }
    }
    files.Path[t] = given[t] ? given[t] : FindTeamAgent(dir, stem);
    if (!files.Path[t]) {
      files.Problem[t] = "no " + stem + ".dll, " + stem + ".so, " + stem + ".py, " + stem + "/agent.py or program " +
                         stem + " in " + dir.string();
      continue;
    }
    files.Kind[t] = KindOfAgentFile(*files.Path[t]);
    if (files.Kind[t] == AgentKind::Program) files.Words[t] = {files.Path[t]->string()};
  }
  return files;
}

std::string AgentSpelling(const TeamFiles& files, int t) {
  if (files.Words[t].size() <= 1) return files.Path[t] ? files.Path[t]->string() : "";
  std::string text;
  for (const std::string& word : files.Words[t]) text += (text.empty() ? "" : " ") + word;
  return text;
}

AgentTable LoadAgentFiles(const TeamFiles& files) {
  return {{LoadTeam(files, 1), LoadTeam(files, 2)}};
}

AgentTable LoadAgents(const std::filesystem::path& dir) { return LoadAgentFiles(FindTeamFiles(dir)); }

}  // namespace vfoot
