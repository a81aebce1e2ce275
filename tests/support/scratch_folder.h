// A fresh folder per test (a unique name, so that tests running side by
// side never share one), removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace vfoot::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vfoot-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();  // no folder: every check after would mislead
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes `content` byte for byte; `name` may lead through folders.
  void Write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

  // Copies the named files of `from` (a match folder's configuration files
  // by default) in.
  void CopyFrom(const std::filesystem::path& from,
                std::initializer_list<const char*> names = {"arg.cfg", "TEAM1.cfg", "TEAM2.cfg"}) const {
    for (const char* name : names) std::filesystem::copy_file(from / name, path_ / name);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vfoot::testing
