#include "agents/agent_kind.h"

#include <elf.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

namespace vfoot {
namespace {

// The first bytes of a regular file ("" when it cannot be read).
std::string Head(const std::filesystem::path& path, std::size_t n) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return "";
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// An executable ELF file: of type EXEC, or a position-independent one that
// names a program interpreter (a shared library names none).
bool IsExecutableElf(const std::filesystem::path& path) {
  const std::string head = Head(path, 4096);
  if (head.size() < sizeof(Elf64_Ehdr) || head.compare(0, 4, ELFMAG) != 0 || head[EI_CLASS] != ELFCLASS64) {
    return false;
  }
  Elf64_Ehdr header;
  std::copy(head.begin(), head.begin() + sizeof header, reinterpret_cast<char*>(&header));
  if (header.e_type == ET_EXEC) return true;
  if (header.e_type != ET_DYN || header.e_phentsize != sizeof(Elf64_Phdr)) return false;
  for (unsigned k = 0; k < header.e_phnum; ++k) {
    const std::size_t at = header.e_phoff + k * sizeof(Elf64_Phdr);
    if (at + sizeof(Elf64_Phdr) > head.size()) break;
    Elf64_Phdr segment;
    std::copy(head.begin() + static_cast<std::ptrdiff_t>(at),
              head.begin() + static_cast<std::ptrdiff_t>(at + sizeof segment), reinterpret_cast<char*>(&segment));
    if (segment.p_type == PT_INTERP) return true;
  }
  return false;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const char* AgentKindName(AgentKind kind) {
  switch (kind) {
    case AgentKind::Library: return "library";
    case AgentKind::Python: return "python";
    case AgentKind::Program: return "program";
  }
  return "library";
}

AgentKind KindOfAgentFile(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return std::filesystem::is_regular_file(path / "agent.py", error) ? AgentKind::Python : AgentKind::Library;
  }
  if (Lower(path.extension().string()) == ".py") return AgentKind::Python;
  if (Head(path, 2) == "#!" || IsExecutableElf(path)) return AgentKind::Program;
  return AgentKind::Library;
}

std::optional<std::string> ProgramProblem(const std::vector<std::string>& words) {
  if (words.empty()) return "no program given";
  const std::filesystem::path program = words.front();
  std::error_code error;
  if (!std::filesystem::exists(program, error)) return program.string() + ": no such program";
  if (!std::filesystem::is_regular_file(program, error)) return program.string() + " is no program file";
  if (access(program.c_str(), X_OK) != 0) {
    return program.string() + " has no run bit: make it executable (chmod +x) or name its interpreter (NAME=PATH ARGS...)";
  }
  const std::string head = Head(program, 256);
  if (head.rfind("#!", 0) == 0) {
    std::string line = head.substr(2, head.find('\n') == std::string::npos ? std::string::npos : head.find('\n') - 2);
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return program.string() + ": its #! line names no interpreter";
    const std::string interpreter = line.substr(start, line.find_first_of(" \t\r", start) - start);
    if (access(interpreter.c_str(), X_OK) != 0) {
      return program.string() + ": its interpreter " + interpreter + " is missing or not executable";
    }
  }
  return std::nullopt;
}

}  // namespace vfoot
