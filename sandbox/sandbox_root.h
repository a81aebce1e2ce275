// What a host process sees of the file system, and what it runs: a root
// that holds nothing but what is listed here. The kinds of host differ only
// in their list (an agent library host: the runtime libraries, the host
// program and the sealed library), so a new kind adds its entries and its
// command, and everything else (namespaces, limits, descriptors) stays the
// same.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::sandbox {

struct RootEntry {
  enum class Kind {
    Machine,  // a file or folder of the machine (Source), bound read-only at Inside
    Sealed,   // a sealed copy (SealedFile), read-only at Inside
    Link,     // a symbolic link at Inside pointing to Target
  };
  Kind What = Kind::Machine;
  std::string Inside;            // its place in the root (absolute)
  std::filesystem::path Source;  // Machine
  int Fd = -1;                   // Sealed: the copy's descriptor
  std::string Target;            // Link
};

struct SandboxRoot {
  std::vector<RootEntry> Entries;
  // What runs: Command[0] is a path inside the root. An argument that is
  // exactly an entry's Inside path names that entry wherever it really lies
  // (the weak sandbox has no root of its own: see WhereInWeakSandbox).
  std::vector<std::string> Command;
  // Where it runs (a folder of the root, made when no entry lies in it).
  std::string WorkingFolder = "/";

  // `inside` empty: at the machine's own place.
  void AddMachine(const std::filesystem::path& source, const std::string& inside = "");
  void AddSealed(int fd, const std::string& inside);
  void AddLink(const std::string& inside, const std::string& target);
};

// The folders the dynamic loader takes libraries from (/lib, /lib64,
// /usr/lib, ... as far as the machine has them), read-only; where the
// machine has a link (/lib -> usr/lib), so does the root.
void AddRuntimeLibraries(SandboxRoot& root);

// Debian's alternatives links (/etc/alternatives), read-only: numpy's
// libblas.so.3, an interpreter's name and the like lead through them. For
// the hosts of Python agents and for programs; a library's host needs none.
void AddAlternatives(SandboxRoot& root);

// A host's descriptors: its log as standard output and error, the channel,
// where the namespace tool says the host's process number (closed before
// the host runs), and the sealed copies from FirstSealedFd on, one each in
// the order of the entries. Nothing else.
inline constexpr int ChannelFd = 3;
inline constexpr int InfoFd = 4;
inline constexpr int FirstSealedFd = 5;

// The bubblewrap command line that runs root.Command in namespaces of its
// own (user, mount, pid, network, IPC, UTS, cgroup) with nothing but the
// root's entries, a read-only root, no capabilities, no new privileges, a
// session of its own, ended when its starter ends; the sealed copies read
// from FirstSealedFd on, and the host's process number written as JSON to
// `infoFd`.
std::vector<std::string> BubblewrapCommand(const std::filesystem::path& bubblewrap, const SandboxRoot& root,
                                           int infoFd);

// root.Command as the weak sandbox runs it, straight on the machine: each
// machine entry by its machine path, each sealed copy through its
// descriptor (/proc/self/fd/N).
std::vector<std::string> WhereInWeakSandbox(const SandboxRoot& root);

// bubblewrap's program, found on PATH; nullopt when it is not installed.
std::optional<std::filesystem::path> FindBubblewrap();

}  // namespace vfoot::sandbox
