/*
 * Finds out whether an agent library loads and which team entry points it has, with the loading
 * kept out of the calling process. ProbeLibrary chooses the way: a given host program is run and
 * its JSON read, while an empty host means a forked child that answers through a pipe. Both fill
 * the same LibraryProbe, where a failed load is told in Error.
 */
#include "tournament/library_probe.h"

#include <dlfcn.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "tournament/child_process.h"

namespace vfoot::tournament {
namespace {

LibraryProbe AskHost(const std::string& library, const std::string& host, bool weak) {
  LibraryProbe probe;
  std::vector<std::string> args = {host, "--probe", library};
  if (weak) args.push_back("--weak-sandbox");
  const ChildOutcome run = RunChild(args);
  try {
    const auto j = nlohmann::json::parse(run.Out);
    probe.Kind = j.value("kind", std::string("library"));
    // Fields the host leaves out count as false, so an incomplete answer never makes a library
    // loadable.
    probe.Loadable = j.value("loadable", false);
    probe.Team1 = j.value("team1", false);
    probe.Team2 = j.value("team2", false);
    if (j.contains("error") && j["error"].is_string()) probe.Error = j["error"];
  } catch (const nlohmann::json::exception&) {
    probe.Error = "the agent host " + DescribeEnd(run) + " while probing it: " + LastLine(run.Err);
  }
  return probe;
}

// Only called while the process has one thread, before any match starts.
LibraryProbe LoadInChild(const std::string& library) {
  LibraryProbe probe;
  int fds[2];
  if (::pipe(fds) != 0) {
    probe.Error = "cannot make a pipe";
    return probe;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(10);  // start-up code that never returns ends the child
    // The answer is "1" and a digit for each entry point, or "0" and the reason: "101" means it
    // loads and exports Team2_Agent alone.
    std::string answer;
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      answer = std::string("0") + (why ? why : "it does not load");
    } else {
      answer = std::string("1") + (::dlsym(handle, "Team1_Agent") ? "1" : "0") +
               (::dlsym(handle, "Team2_Agent") ? "1" : "0");
    }
    [[maybe_unused]] auto ignored = ::write(fds[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  char buffer[1024];
  // Reading runs until the child's end of the pipe closes, and comes before the wait so that a
  // long message cannot block the child.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  // After a failed fork pid is -1, which waitpid would take as any child.
  if (pid > 0) ::waitpid(pid, &status, 0);
  if (answer.size() >= 3 && answer[0] == '1') {
    probe.Loadable = true;
    probe.Team1 = answer[1] == '1';
    probe.Team2 = answer[2] == '1';
  } else {
    // A child killed by the alarm or a crash before it wrote leaves `answer` empty, hence the
    // general message.
    probe.Error = answer.size() > 1 ? answer.substr(1) : "loading it ended or stalled the process";
  }
  return probe;
}

}  // namespace

LibraryProbe ProbeLibrary(const std::string& library, const std::string& host, bool weak) {
  if (host.empty()) return LoadInChild(library);
  return AskHost(library, host, weak);
}

}  // namespace vfoot::tournament
