#include "tournament/out_dir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "config/regular_file.h"
#include "tournament/resume_check.h"

namespace vfoot::tournament {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const fs::path& path, int code) {
  throw WriteError("cannot write " + path.string() + ": " + std::strerror(code));
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file the tournament writes itself, read whole. Not there is no fault but
// work not yet done: Text and Problem both empty. Anything else that stops
// the read is named in Problem.
struct OwnFile {
  std::optional<std::string> Text;
  std::string Problem;
};

OwnFile ReadOwnFile(const fs::path& path) {
  RegularFile file(path);
  OwnFile read;
  std::string text;
  if (file.IsOpen() && file.ReadRest(text)) {
    read.Text = std::move(text);
  } else if (!file.Missing()) {
    read.Problem = file.Problem();
  }
  return read;
}

}  // namespace

void WriteFileAtomically(const fs::path& path, const std::string& bytes) {
  std::ostringstream name;
  name << "." << path.filename().string() << ".tmp-" << ::getpid() << "-" << std::this_thread::get_id();
  const fs::path temporary = path.parent_path() / name.str();
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(path, errno);
  size_t done = 0;
  int code = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      code = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temporary.c_str());
    Fail(path, code);
  }
  SyncFolder(path.parent_path());
}

OutDir::OutDir(fs::path root) : root_(fs::absolute(std::move(root)).lexically_normal()) {}

std::optional<Plan> OutDir::Start(Plan& plan) const {
  std::error_code error;
  fs::create_directories(root_ / "matches", error);
  if (!error) fs::create_directories(root_ / "recordings", error);
  if (error) throw WriteError("cannot make " + root_.string() + ": " + error.message());
  const std::optional<std::string> saved = PlanText();
  std::optional<Plan> old;
  if (saved) {
    old = ParsePlan(*saved);
    if (const std::string refusal = ResumeRefusal(*old, plan, root_.string()); !refusal.empty()) {
      throw TournamentError(refusal);
    }
    if (plan.Settings.Format != Format::RoundRobin) plan.Matches = old->Matches;
  }
  const std::string text = PlanToJson(plan).dump(2) + "\n";
  // Resuming writes nothing before the first match ends.
  if (saved != text) WriteFileAtomically(PlanFile(), text);
  return old;
}

void OutDir::SavePlan(const Plan& plan) const { WriteFileAtomically(PlanFile(), PlanToJson(plan).dump(2) + "\n"); }

Plan OutDir::LoadPlan() const {
  const std::optional<std::string> saved = PlanText();
  if (!saved) throw TournamentError(root_.string() + " holds no tournament (no tournament.json): run plan first");
  return ParsePlan(*saved);
}

std::optional<std::string> OutDir::PlanText() const {
  OwnFile plan = ReadOwnFile(PlanFile());
  if (!plan.Problem.empty()) throw TournamentError("cannot read " + PlanFile().string() + ": " + plan.Problem);
  return std::move(plan.Text);
}

Plan OutDir::ParsePlan(const std::string& text) const {
  try {
    return PlanFromJson(text);
  } catch (const TournamentError& e) {
    throw TournamentError(PlanFile().string() + ": " + e.what());
  }
}

std::optional<MatchResult> OutDir::LoadResult(const Plan& plan, const MatchJob& job,
                                              std::vector<std::string>* unreadable) const {
  const fs::path file = ResultFile(job.Id);
  const OwnFile read = ReadOwnFile(file);
  if (!read.Text && read.Problem.empty()) return std::nullopt;  // not played yet
  auto result = read.Text ? ParseResultLine(*read.Text) : std::nullopt;
  // Only a result of this very match counts; anything else is played again.
  if (!result || result->Id != job.Id || result->Team1 != plan.Entrants[job.Team1].Name ||
      result->Team2 != plan.Entrants[job.Team2].Name || result->Seed != job.Seed) {
    if (unreadable) unreadable->push_back(file.string());
    return std::nullopt;
  }
  return result;
}

std::map<std::string, MatchResult> OutDir::LoadResults(const Plan& plan, std::vector<std::string>* unreadable) const {
  std::map<std::string, MatchResult> results;
  for (const MatchJob& job : plan.Matches) {
    if (auto result = LoadResult(plan, job, unreadable)) results.emplace(job.Id, std::move(*result));
  }
  return results;
}

void OutDir::WriteResult(const MatchResult& result) const {
  WriteFileAtomically(ResultFile(result.Id), ResultLine(result) + "\n");
}

}  // namespace vfoot::tournament
