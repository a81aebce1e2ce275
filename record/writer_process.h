// Compresses and writes a recording in a process of its own, forked when
// the recording is opened. The records reach it through memory both
// processes share, so that handing them over costs no system call and
// nothing handed over is lost with the recording process: the writer
// completes the file with every record it was given and moves it over its
// target however the recording ends (closed, abandoned, or the recording
// process killed by a signal: a crashing in-process agent, kill -9).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "output/output_file.h"

namespace vfoot::record {

struct SharedRecords;

class WriterProcess {
 public:
  // Takes over `file` (its 16-byte file header already written), which the
  // writer commits over its target. `largestRecord` is the most bytes one
  // framed record can take, so that the writer allocates nothing after the
  // fork. Throws RecordError naming `name`.
  WriterProcess(output::PendingFile& file, std::size_t largestRecord, const std::string& name);
  // Close(), its failure unreported.
  ~WriterProcess();
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  // Hands `records` (whole framed records, unsealed: AppendUnsealed) to the
  // writer, and clears them; the writer seals, compresses and writes them.
  // Waits only when the writer is a whole buffer behind. False once the
  // writer is gone.
  bool Submit(std::string& records);
  // Ends the records and waits until the writer has committed the file.
  // Returns "" or why the file could not be written (the target is then
  // as it was).
  std::string Close();

 private:
  std::filesystem::path target_;
  SharedRecords* shared_ = nullptr;  // mapped by both processes
  std::size_t mapped_ = 0;
  uint64_t written_ = 0;
  pid_t pid_ = -1;
  int wake_ = -1;    // a byte here wakes a sleeping writer; closed, the records end
  int report_ = -1;  // where the writer says how the commit went
  bool broken_ = false;
  bool closed_ = false;
  std::string problem_;
};

}  // namespace vfoot::record
