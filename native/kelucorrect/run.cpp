#include "kelucorrect/run.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "base/os_error.h"
#include "base/utf8.h"
#include "base/utf8_validator.h"
#include "base/white_space.h"
#include "kelucorrect/checker_process.h"
#include "kelucorrect/findings.h"
#include "process/spawn.h"

namespace kelu::kelucorrect {
namespace {

using Clock = std::chrono::steady_clock;
using base::UniqueFd;
using process::make_pipe;
using process::spawn_child;
using process::SpawnRequest;

constexpr std::size_t kExcerptChars = 300;
// How often a stream thread that waits on its pipe looks whether the run has told it to stop.
constexpr int kStreamWakeMs = 50;
constexpr std::size_t kChunk = 256 * 1024;
// Room made for the answer before the first byte comes; it grows beyond as needed.
constexpr std::size_t kAnswerReserve = 1 << 20;
// Pipes that take a whole text or answer at once spare the checker and the run many turns of
// waiting for each other; the system may give less, which only costs speed.
constexpr int kPipeBytes = 1 << 20;

CheckerRun failure(std::string message) {
  return base::failure(std::move(message));
}

void set_nonblocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The run's stream threads. They wait on their pipes with a short time-out and stop when told,
// so the run can always join them, even when a process the checker left behind keeps a pipe
// open. A run therefore never leaves a thread behind.
class StreamThreads {
 public:
  StreamThreads() { threads_.reserve(2); }
  StreamThreads(const StreamThreads&) = delete;
  StreamThreads& operator=(const StreamThreads&) = delete;
  ~StreamThreads() { stop(); }

  template <class Body>
  void start(Body body) {
    threads_.emplace_back([this, body = std::move(body)]() mutable {
      body(stopping_);
      std::lock_guard lock(mutex_);
      ++finished_;
      changed_.notify_all();
    });
  }

  // Lets the threads finish by themselves for at most `grace`, then stops and joins them.
  void finish(std::chrono::milliseconds grace) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait_for(lock, grace, [this] { return finished_ == threads_.size(); });
    }
    stop();
  }

 private:
  void stop() {
    stopping_ = true;
    for (auto& thread : threads_)
      if (thread.joinable()) thread.join();
  }

  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t finished_ = 0;
  std::vector<std::thread> threads_;
};

// Writes the text to the checker's standard input, then closes it. A write that fails or
// writes nothing ends the writing silently: the checker closed its input or has ended.
void write_input(UniqueFd input, std::string_view bytes, const std::atomic<bool>& stopping) {
  // A checker that ends early breaks the pipe; the signal must not end the editor.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  set_nonblocking(input.get());
  std::size_t written = 0;
  while (written < bytes.size() && !stopping) {
    pollfd ready{input.get(), POLLOUT, 0};
    int polled = ::poll(&ready, 1, kStreamWakeMs);
    if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    if (polled < 0) break;
    ssize_t n = ::write(input.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
}

struct Collected {
  std::string answer;
  bool answer_too_long = false;
  ErrorOutput error_output;
};

// Adds what fits of `bytes` to the kept beginning of the error output. White space at the start
// is trimmed off the excerpt anyway, so when the head is full its leading blanks make room for
// what follows: a long run of blanks never hides the words after it.
void keep_error_head(std::string_view bytes, std::size_t max_bytes, std::string& head, bool& cut) {
  while (!cut && !bytes.empty()) {
    std::size_t take = std::min(max_bytes - head.size(), bytes.size());
    head += bytes.substr(0, take);
    bytes.remove_prefix(take);
    if (bytes.empty()) return;
    std::size_t blanks =
        static_cast<std::size_t>(base::trim_white_space(head).data() - head.data());
    if (blanks == 0) {
      cut = true;
      return;
    }
    head.erase(0, blanks);
  }
}

// Reads the checker's standard output (its answer, up to the cap) and drains its standard error
// into a bounded beginning, so that a checker writing much there never blocks on it.
void read_output(UniqueFd output, UniqueFd errors, const RunLimits& limits, Collected& collected,
                 const std::atomic<bool>& stopping) {
  base::Utf8Validator error_check;
  std::string& answer = collected.answer;
  std::string& error_head = collected.error_output.head;
  bool error_cut = false;
  auto chunk = std::make_unique<char[]>(kChunk);
  answer.reserve(std::min(limits.max_answer_bytes, kAnswerReserve));
  if (output) set_nonblocking(output.get());
  if (errors) set_nonblocking(errors.get());
  while ((output || errors) && !stopping) {
    pollfd ready[2];
    nfds_t count = 0;
    if (output) ready[count++] = {output.get(), POLLIN, 0};
    if (errors) ready[count++] = {errors.get(), POLLIN, 0};
    int polled = ::poll(ready, count, kStreamWakeMs);
    if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    if (polled < 0) break;
    for (nfds_t i = 0; i < count; ++i) {
      if (ready[i].revents == 0) continue;
      const bool is_answer = output && ready[i].fd == output.get();
      UniqueFd& fd = is_answer ? output : errors;
      ssize_t n = ::read(fd.get(), chunk.get(), kChunk);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) {  // end of the stream, or a read error: what came before counts
        fd.close();
        continue;
      }
      std::string_view bytes(chunk.get(), static_cast<std::size_t>(n));
      if (is_answer) {
        if (answer.size() + bytes.size() > limits.max_answer_bytes) {
          // Closing the pipe tells the checker to stop; the answer is unreadable anyway.
          collected.answer_too_long = true;
          answer.clear();
          fd.close();
        } else {
          answer += bytes;
        }
      } else {
        error_check.feed(bytes);
        keep_error_head(bytes, limits.max_error_bytes, error_head, error_cut);
      }
    }
  }
  if (error_cut) error_head.resize(base::Utf8Validator::boundary_prefix(error_head));
  collected.error_output.valid_utf8 = error_check.valid();
}

}  // namespace

std::string append_stderr_excerpt(std::string message, const ErrorOutput& error_output) {
  if (!error_output.valid_utf8) return message;
  std::string_view trimmed = base::trim_white_space(error_output.head);
  if (trimmed.empty()) return message;
  message += " : ";
  message += base::first_scalars(trimmed, kExcerptChars);
  return message;
}

CheckerRun run_checker(const std::string& cli_path, const std::string& text, bool international,
                       const RunLimits& limits) {
  if (base::count_scalars(text) > kMaxCheckedChars) return {};

  auto input = make_pipe();
  if (!input) return failure("entrée d'KeluCorrect indisponible");
  auto output = make_pipe();
  if (!output) return failure("sortie d'KeluCorrect indisponible");
  ::fcntl(input->write.get(), F_SETPIPE_SZ, kPipeBytes);
  ::fcntl(output->write.get(), F_SETPIPE_SZ, kPipeBytes);
  // Without a pipe for standard error the checker writes there into the null device, and an
  // unreadable answer comes without an excerpt.
  auto errors = make_pipe();

  SpawnRequest request;
  request.program = cli_path;
  request.argv = {cli_path, "verifier", "-", "--json", "--sans-style"};
  if (international) request.argv.push_back("--international");
  request.streams[0].fd = input->read.get();
  request.streams[1].fd = output->write.get();
  if (errors) {
    request.streams[2].fd = errors->write.get();
  } else {
    request.streams[2].path = "/dev/null";
    request.streams[2].path_flags = O_WRONLY;
  }
  base::Expected<pid_t> spawned = spawn_child(request);
  // Our copies of the child's ends go at once, so that its end is the end of its streams.
  input->read.close();
  output->write.close();
  if (errors) errors->write.close();
  if (!spawned.ok()) return failure("KeluCorrect introuvable (" + spawned.error() + ")");

  CheckerProcess child(*spawned);
  Collected collected;
  StreamThreads streams;
  // The threads borrow the text and the collected bytes: the run always joins them first.
  streams.start([in = std::move(input->write), &text](const std::atomic<bool>& stopping) mutable {
    write_input(std::move(in), text, stopping);
  });
  streams.start([out = std::move(output->read), err = errors ? std::move(errors->read) : UniqueFd(),
                 &limits, &collected](const std::atomic<bool>& stopping) mutable {
    read_output(std::move(out), std::move(err), limits, collected, stopping);
  });

  const auto start = Clock::now();
  for (;;) {
    int wait_error = 0;
    if (child.ended(&wait_error)) break;
    if (wait_error != 0) {
      streams.finish(limits.stream_grace);
      return failure(base::os_error_text(wait_error));
    }
    if (Clock::now() - start > limits.time_limit) {
      child.kill_and_reap();
      streams.finish(limits.stream_grace);
      return failure("KeluCorrect n'a pas répondu à temps");
    }
    child.wait_for_end(limits.poll_interval);
  }

  streams.finish(limits.stream_grace);
  std::optional<std::vector<CheckerRemark>> remarks;
  if (!collected.answer_too_long) remarks = parse_checker_answer(collected.answer, text);
  if (!remarks)
    return failure(
        append_stderr_excerpt("réponse d'KeluCorrect illisible", collected.error_output));
  return std::move(*remarks);
}

}  // namespace kelu::kelucorrect
