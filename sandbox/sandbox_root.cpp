/*
 * Gathers the entries of a root in a list and turns it into what is executed: a bwrap command
 * line, or for the weak sandbox the same command with its words rewritten. Both number the sealed
 * copies by walking Entries from FirstSealedFd, so the two walks must count alike. Entry order
 * matters further, since bwrap carries out its file system operations in the order given.
 */
#include "sandbox/sandbox_root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace vfoot::sandbox {
namespace {

// The sandbox's own user: any number but 0, so that nothing runs as the
// root of its namespace.
constexpr const char* SandboxUser = "65534";

}  // namespace

void SandboxRoot::AddMachine(const std::filesystem::path& source, const std::string& inside) {
  RootEntry entry;
  entry.What = RootEntry::Kind::Machine;
  entry.Source = source;
  entry.Inside = inside.empty() ? source.string() : inside;
  Entries.push_back(entry);
}

void SandboxRoot::AddSealed(int fd, const std::string& inside) {
  RootEntry entry;
  entry.What = RootEntry::Kind::Sealed;
  entry.Fd = fd;
  entry.Inside = inside;
  Entries.push_back(entry);
}

void SandboxRoot::AddLink(const std::string& inside, const std::string& target) {
  RootEntry entry;
  entry.What = RootEntry::Kind::Link;
  entry.Inside = inside;
  entry.Target = target;
  Entries.push_back(entry);
}

void AddRuntimeLibraries(SandboxRoot& root) {
  // The loader's cache names the folders beyond the default ones.
  for (const char* path : {"/lib", "/lib64", "/lib32", "/libx32", "/usr/lib", "/usr/lib64", "/usr/lib32",
                           "/usr/libx32", "/usr/local/lib", "/etc/ld.so.cache"}) {
    std::error_code error;
    // symlink_status does not follow links, so a link is told apart from the folder it leads to. A
    // path that is absent is skipped, whether it shows as an error or as a type neither branch
    // takes.
    const auto status = std::filesystem::symlink_status(path, error);
    if (error) continue;
    if (std::filesystem::is_symlink(status)) {
      const auto target = std::filesystem::read_symlink(path, error);
      if (!error) root.AddLink(path, target.string());
    } else if (std::filesystem::is_directory(status) || std::filesystem::is_regular_file(status)) {
      root.AddMachine(path);
    }
  }
}

void AddAlternatives(SandboxRoot& root) {
  std::error_code error;
  if (std::filesystem::is_directory("/etc/alternatives", error)) root.AddMachine("/etc/alternatives");
}

std::vector<std::string> BubblewrapCommand(const std::filesystem::path& bubblewrap, const SandboxRoot& root,
                                           int infoFd) {
  std::vector<std::string> words = {bubblewrap.string(),
                                    "--unshare-user", "--unshare-ipc", "--unshare-pid", "--unshare-net",
                                    "--unshare-uts", "--unshare-cgroup",
                                    "--uid", SandboxUser, "--gid", SandboxUser, "--cap-drop", "ALL",
                                    "--hostname", "agent",
                                    "--die-with-parent", "--new-session", "--as-pid-1",
                                    "--info-fd", std::to_string(infoFd)};
  // The number the copy has in the started process, not entry.Fd: entries Machine, Sealed, Link,
  // Sealed give 5 and 6.
  int sealed = FirstSealedFd;
  for (const RootEntry& entry : root.Entries) {
    switch (entry.What) {
      case RootEntry::Kind::Machine:
        words.insert(words.end(), {"--ro-bind", entry.Source.string(), entry.Inside});
        break;
      case RootEntry::Kind::Sealed:
        // --perms applies only to the operation right after it, so it is repeated for each copy;
        // 0555 makes the copy readable and executable.
        words.insert(words.end(), {"--perms", "0555", "--ro-bind-data", std::to_string(sealed++), entry.Inside});
        break;
      case RootEntry::Kind::Link:
        words.insert(words.end(), {"--symlink", entry.Target, entry.Inside});
        break;
    }
  }
  if (root.WorkingFolder != "/") words.insert(words.end(), {"--dir", root.WorkingFolder});
  // The remount comes after every entry and folder, since their mount points could not be created
  // in a read-only root. The "--" keeps words of Command from being read as bwrap options.
  words.insert(words.end(), {"--remount-ro", "/", "--chdir", root.WorkingFolder, "--"});
  words.insert(words.end(), root.Command.begin(), root.Command.end());
  return words;
}

std::vector<std::string> WhereInWeakSandbox(const SandboxRoot& root) {
  std::vector<std::string> command = root.Command;
  for (std::string& word : command) {
    // Counting restarts for each word, and the first entry with that Inside decides. With a
    // machine entry followed by a sealed /agent.so, the word /agent.so becomes /proc/self/fd/5. A
    // word matching a link, or nothing, stays as it is.
    int sealed = FirstSealedFd;
    for (const RootEntry& entry : root.Entries) {
      const bool isSealed = entry.What == RootEntry::Kind::Sealed;
      if (word == entry.Inside) {
        if (isSealed) word = "/proc/self/fd/" + std::to_string(sealed);
        if (entry.What == RootEntry::Kind::Machine) word = entry.Source.string();
        break;
      }
      sealed += isSealed ? 1 : 0;
    }
  }
  return command;
}

std::optional<std::filesystem::path> FindBubblewrap() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  // For "/usr/bin:/bin" (13 characters) from goes 0, 9, 14, and 14 ends the loop. An empty PATH
  // gives one empty folder, which is skipped.
  for (std::size_t from = 0; from <= folders.size();) {
    std::size_t to = folders.find(':', from);
    if (to == std::string::npos) to = folders.size();
    const std::string folder = folders.substr(from, to - from);
    from = to + 1;
    if (folder.empty() || folder[0] != '/') continue;  // a relative PATH entry depends on where we run
    const std::filesystem::path candidate = std::filesystem::path(folder) / "bwrap";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace vfoot::sandbox
