// Pictures through the field drawing of the window: PNGs, and videos by
// piping raw frames into ffmpeg.
#include "cli/replay_pictures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/interruption.h"
#include "cli/picture_file.h"
#include "output/output_file.h"
#include "render/field_picture.h"
#include "render/framework_error.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawnp so that ffmpeg gets
// this process's environment.
extern char** environ;

namespace vfoot::cli {

namespace {

// The drawing of the recording's match; nullptr, reported, when it cannot
// start (bitmaps, sprite sizes).
std::unique_ptr<render::FieldPicture> Painter(record::Replay& replay, const ReplayOptions& options) {
  // Either kind of exception ends as a null pointer, so callers test just that.
  try {
    return std::make_unique<render::FieldPicture>(options.Dir, replay.Model(), options.Labels);
  } catch (const render::FrameworkError& e) {
    std::fprintf(stderr, "vfoot-replay: cannot draw the field: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vfoot-replay: cannot draw the field: %s\n", e.what());
  }
  return nullptr;
}

// ffmpeg reading raw frames of `width` x `height` from its standard input
// and writing the temporary of `out` (named without the extension ffmpeg
// would take the format from, so the format is given).
class Encoder {
 public:
  // A failure here throws nothing itself: it leaves input_ null, which Started() reports. The size
  // is fixed for the whole stream, so later frames must have the same width and height.
  Encoder(const output::PendingFile& out, bool gif, int width, int height, int fps) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Raw video has no header, so pixel format, size and rate must be told, ahead of the "-i -"
    // they describe. -y is needed because standard input carries the frames and cannot answer a
    // question about overwriting.
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra",
                                     "-s", size, "-r", std::to_string(fps), "-i", "-"};
    if (gif) {
      // A GIF palette holds at most 256 colours: one copy of the stream builds a palette for the
      // video, the other is drawn with it.
      args.insert(args.end(), {"-vf", "split[a][b];[a]palettegen[p];[b][p]paletteuse", "-f", "gif"});
    } else {
      // yuv420p halves the colour planes both ways, so both sides must be even: 641x480 is padded
      // to 642x480.
      args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                               "-f", "mp4"});
    }
    args.push_back(out.Temporary().string());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must not change or go away before the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipe_[2];
    if (pipe(pipe_) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // ffmpeg reads the pipe as descriptor 0. Its inherited copy of the write end is closed, or it
    // would never see the end of its input.
    posix_spawn_file_actions_adddup2(&actions, pipe_[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipe_[1]);
    const int spawned = posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the read end still open here, writing after ffmpeg had died would block on a full pipe
    // instead of failing.
    close(pipe_[0]);
    if (spawned != 0) {
      // The pid is unspecified after a failed spawn; -1 keeps Finish() from waiting for it.
      close(pipe_[1]);
      pid_ = -1;
      return;
    }
    input_ = fdopen(pipe_[1], "wb");
  }

  bool Started() const { return input_ != nullptr; }
  bool Write(const QImage& frame) {
    const std::size_t bytes = static_cast<std::size_t>(frame.sizeInBytes());
    return std::fwrite(frame.constBits(), 1, bytes, input_) == bytes;
  }
  // Closes ffmpeg's input and waits for it; true when it succeeded.
  bool Finish() {
    // Closing comes before waiting: ffmpeg finishes its file at the end of input, so the other
    // order would hang.
    if (input_) std::fclose(input_);
    input_ = nullptr;
    int status = 0;
    // Also false when ffmpeg never started or was already waited for, which makes the destructor's
    // call after an explicit one harmless.
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return false;
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // On an early return or exception this still closes the pipe and reaps ffmpeg.
  ~Encoder() { Finish(); }

 private:
  pid_t pid_ = -1;
  std::FILE* input_ = nullptr;
};

void Progress(int64_t done, int64_t total) {
  constexpr int Width = 40;
  // 25 of 100 frames fill 10 of the 40 places: the first format prints that many marks, the second
  // pads the rest. A total of 0 divides by 1.
  const int filled = static_cast<int>(done * Width / (total > 0 ? total : 1));
  std::fprintf(stderr, "\rvideo [%.*s%*s] %3d%%  frame %lld/%lld", filled, "########################################",
               Width - filled, "", static_cast<int>(done * 100 / (total > 0 ? total : 1)),
               static_cast<long long>(done), static_cast<long long>(total));
  if (done == total) std::fprintf(stderr, "\n");
}

}  // namespace

bool WriteReplayPng(record::Replay& replay, const ReplayOptions& options) {
  const auto painter = Painter(replay, options);
  // The caller must have set PngTick; a failed painter stops before it is read.
  return painter && WritePng(painter->Draw(replay.Seek(*options.PngTick)), options.Png, "vfoot-replay");
}

bool WriteReplayVideo(record::Replay& replay, const ReplayOptions& options) {
  const auto painter = Painter(replay, options);
  if (!painter) return false;
  const int64_t from = options.From.value_or(0);
  const int64_t to = options.To.value_or(replay.LastTick());
  const double step = VideoTicksPerFrame(options);
  const auto frames = static_cast<int64_t>(VideoFrameCount(from, to, options));

  // Declared before the encoder, so it is destroyed after it and outlives ffmpeg's writing.
  std::optional<output::PendingFile> video;
  try {
    video.emplace(options.Video);
  } catch (const output::OutputError& e) {
    std::fprintf(stderr, "vfoot-replay: %s\n", e.what());
    return false;
  }
  // Drawn ahead to learn the picture's size; the loop draws this tick again as frame 0.
  const QImage& first = painter->Draw(replay.Seek(from));
  Encoder encoder(*video, IsGif(options.Video), first.width(), first.height(), options.Fps);
  if (!encoder.Started()) {
    std::fprintf(stderr, "vfoot-replay: cannot start ffmpeg (install the ffmpeg package)\n");
    return false;
  }
  // Otherwise a write after ffmpeg's death would kill this process by signal; ignored, it fails
  // and is reported below. Set after the spawn, so ffmpeg does not inherit it from here.
  std::signal(SIGPIPE, SIG_IGN);
  const bool bar = isatty(STDERR_FILENO) != 0;
  bool written = true;
  // Stopped, the video holds the frames so far.
  for (int64_t k = 0; k < frames && written && !Interrupted(); ++k) {
    // Multiplying instead of adding up steps keeps rounding errors from piling up: a step of 2.5
    // shows ticks 0, 2, 5, 7 after `from`. The 1e-9 matches the one in VideoFrameCount.
    const int64_t tick = from + static_cast<int64_t>(std::floor(static_cast<double>(k) * step + 1e-9));
    written = encoder.Write(painter->Draw(replay.Seek(tick)));
    if (bar && (k % 10 == 0 || k + 1 == frames)) Progress(k + 1, frames);
  }
  // Finish() is called first so that ffmpeg is waited for even when a write failed.
  if (!encoder.Finish() || !written) {
    std::fprintf(stderr, "vfoot-replay: ffmpeg could not write %s\n", options.Video.c_str());
    return false;
  }
  try {
    // ffmpeg has exited successfully by now; the earlier returns leave the temporary uncommitted.
    video->Commit();
  } catch (const output::OutputError& e) {
    std::fprintf(stderr, "vfoot-replay: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace vfoot::cli
