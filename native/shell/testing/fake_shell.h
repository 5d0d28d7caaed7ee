#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace kelu::shell::testing {

// A shell without a display: windows are labels in a list, and every request is recorded.
// Posted tasks run at once on the posting thread, as the main thread would run them.
class FakeShell : public shell::Shell {
 public:
  struct Emitted {
    std::string label;
    std::string event;
    shell::Json payload;
  };

  bool post(std::function<void()> task) override;
  base::Status build_window(const shell::WindowSettings& settings) override;
  std::vector<std::string> windows() override;
  base::Status emit(const std::string& label, const std::string& event,
                    const shell::Json& payload) override;
  void emit_all(const std::string& event, const shell::Json& payload) override;
  base::Status restore(const std::string& label) override;
  base::Status show(const std::string& label) override;
  base::Status focus(const std::string& label) override;
  base::Status print(const std::string& label) override;

  // Test controls.
  void fail_next_build(std::string error);
  void refuse_posts();
  void close_window(const std::string& label);
  // The next emit finds its window closed, as when it closes right after being chosen.
  void close_on_next_emit();

  // What the program asked for.
  std::vector<shell::WindowSettings> built();
  std::vector<Emitted> emitted();
  std::vector<std::string> requests();  // "restore main", "show main", "focus main", ...

 private:
  base::Status window_request(const std::string& verb, const std::string& label);

  std::mutex lock_;
  std::vector<std::string> open_;
  std::vector<shell::WindowSettings> built_;
  std::vector<Emitted> emitted_;
  std::vector<std::string> requests_;
  std::string next_build_error_;
  bool refuse_posts_ = false;
  bool close_on_next_emit_ = false;
};

}  // namespace kelu::shell::testing
