/*
 * Runs agent programs as sandboxed host processes that talk over two pipes. Seal keeps one sealed
 * copy per path in the launcher, and Start builds a root from those copies and the interpreters
 * they need, then hands the child's pipe ends to a HostProcess. The other two ends belong to the
 * LockedDownProgram it returns. Later starts reuse the copies, so every start of a launcher runs
 * the same bytes even if the files on disk have changed.
 */
#include "sandbox/program_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "digest/sha256.h"
#include "sandbox/host_process.h"
#include "sandbox/sandbox_root.h"

namespace vfoot::sandbox {
namespace {


// A program run by bubblewrap: our ends of its pipes, the host process
// object watching it.
class LockedDownProgram final : public stdio::ProgramProcess {
 public:
  // Takes over both descriptors, which are closed by CloseInput and the destructor.
  LockedDownProgram(int input, int output) : input_(input), output_(output) {}
  ~LockedDownProgram() override {
    host_.Kill();
    CloseInput();
    if (output_ >= 0) close(output_);
  }
  HostProcess& Host() { return host_; }
  int Input() const override { return input_; }
  int Output() const override { return output_; }
  void CloseInput() override {
    if (input_ >= 0) close(input_);
    // Marks the end as closed, so a second call, such as the destructor's, cannot close an
    // unrelated descriptor that has since been given the same number.
    input_ = -1;
  }
  bool Alive() override { return host_.Alive(); }
  void Kill() override { host_.Kill(); }
  bool WaitExit(int64_t nanoseconds) override { return host_.WaitExit(nanoseconds); }
  int Status() const override { return host_.Status(); }
  double CpuSeconds() const override { return host_.CpuSeconds(); }
  // Judged by our own reading of its clock only (BudgetSpent), as for hosts.
  bool EndedAtCpuLimit() const override { return false; }

 private:
  HostProcess host_;
  int input_;
  int output_;
};

// The interpreter a "#!" script names, and for "/usr/bin/env NAME" the
// program env finds in the default path of an empty environment.
std::vector<std::filesystem::path> ScriptInterpreters(const std::filesystem::path& script) {
  std::ifstream in(script, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (line.rfind("#!", 0) != 0) return {};
  std::vector<std::string> words;
  std::string word;
  // Runs one step past the last character so that the final word is stored too. "#!/usr/bin/env
  // python3" gives "/usr/bin/env" and "python3", and the result is env itself plus the first
  // executable python3 in /bin or /usr/bin. Splitting at '\r' copes with Windows line ends.
  for (std::size_t i = 2; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += line[i];
    }
  }
  std::vector<std::filesystem::path> found;
  if (words.empty()) return found;
  found.emplace_back(words[0]);
  if (std::filesystem::path(words[0]).filename() == "env" && words.size() > 1) {
    for (const char* folder : {"/bin", "/usr/bin"}) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / words[1];
      if (access(candidate.c_str(), X_OK) == 0) {
        found.push_back(candidate);
        break;
      }
    }
  }
  return found;
}

void AddMachineFile(SandboxRoot& root, const std::filesystem::path& path) {
  std::error_code error;
  const auto real = std::filesystem::canonical(path, error);
  // Under a folder the root holds anyway (the runtime libraries)?
  for (const RootEntry& entry : root.Entries) {
    // The added "/" keeps the match to whole folder names: an entry /usr/lib covers /usr/lib/x but
    // not /usr/lib64/x.
    if (entry.What == RootEntry::Kind::Machine && !error &&
        real.string().rfind(entry.Source.string() + "/", 0) == 0) {
      return;
    }
  }
  // The contents come from the resolved file, but it is placed under the path as it was spelled,
  // which is the name the command line or script uses.
  root.AddMachine(error ? path : real, path.string());
}

}  // namespace

bool LockedDownLauncher::Seal(const stdio::ProgramCommand& command, std::string& sha256, std::string& problem) {
  std::vector<std::pair<std::string, std::string>> digests;
  for (const std::filesystem::path& file : command.Files) {
    // The reference is to the map's own slot, created empty on first use. A failed read leaves it
    // empty, so a later call tries that file again.
    auto& copy = sealed_[file.string()];
    if (!copy) copy = SealedFile::Make(file, problem);
    if (!copy) return false;
    // Named by file name alone, so the folder a program lies in does not enter the digest.
    digests.emplace_back(file.filename().string(), copy->Sha256());
  }
  sha256 = digest::FilesSha256(digests).value_or("");
  return true;
}

std::unique_ptr<stdio::ProgramProcess> LockedDownLauncher::Start(const stdio::ProgramCommand& command,
                                                                 const stdio::ProgramLimits& limits,
                                                                 std::string& problem) {
  std::string digest;
  if (!Seal(command, digest, problem)) return nullptr;
  SandboxRoot root;
  AddRuntimeLibraries(root);
  AddAlternatives(root);
  // What runs it: an interpreter named on the command line, or a script's.
  const std::filesystem::path program = command.Argv.front();
  bool ownProgram = false;
  for (const auto& file : command.Files) ownProgram |= file == program;
  // If the first word is one of the program's own files, its sealed copy is added below; otherwise
  // it is an interpreter taken from the machine.
  if (!ownProgram) AddMachineFile(root, program);
  for (const auto& file : command.Files) {
    for (const auto& interpreter : ScriptInterpreters(file)) AddMachineFile(root, interpreter);
    // The slot is filled for each of these files, because Seal succeeded above.
    root.AddSealed(sealed_[file.string()]->Fd(), file.string());
  }
  root.Command = command.Argv;
  root.WorkingFolder = command.Folder.empty() ? "/" : command.Folder.string();

  int in[2], out[2];
  // Close-on-exec keeps these ends out of other children, where a stray copy would hold the pipe
  // open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  // Owns our two ends before the start is tried, so the early return below closes them as well.
  auto process = std::make_unique<LockedDownProgram>(in[1], out[0]);
  HostSpec spec;
  spec.Root = std::move(root);
  spec.Weak = sandbox_.Weak;
  spec.Bubblewrap = sandbox_.Bubblewrap;
  spec.OutputFd = limits.OutputFd;
  spec.InputFd = in[0];
  spec.ProgramOutputFd = out[1];
  spec.MemoryBytes = limits.MemoryBytes;
  spec.CpuSeconds = limits.CpuSeconds;
  spec.OutputBytes = limits.OutputBytes;
  spec.Group = group_.get();
  const bool started = process->Host().Start(spec, problem);
  // The child's ends are closed here whether or not it started. If out[1] stayed open, reading
  // out[0] would never reach end of file after the program ends.
  close(in[0]);
  close(out[1]);
  if (!started) return nullptr;
  // Only our ends become non-blocking; the program's ends are separate open files and still block
  // as it expects.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  return process;
}

}  // namespace vfoot::sandbox
