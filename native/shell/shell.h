#pragma once

// What the core needs of a desktop shell. The core codes against `Shell` (tests use a fake of
// their own); `build_desktop_shell` gives the GTK + WebKitGTK one. No toolkit header here.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/shared_text.h"
#include "base/status.h"
#include "json/json.h"

namespace kelu::shell {

using json::Json;

using base::Status;

enum class Theme { Light, Dark };

struct WindowSettings {
  std::string label;                // unique for the life of the process
  std::string page = "index.html";  // resolved against the page origin app://localhost/
  std::string title;
  int width = 1000;  // inner size, logical pixels
  int height = 720;
  int min_width = 0;  // minimum inner size; 0 leaves it free
  int min_height = 0;
  Theme theme = Theme::Light;
  // PNG bytes of the window icon, decoded when the window is built. Empty or undecodable
  // bytes give a window without an icon; that is not an error.
  std::string_view icon_png;
};

enum class WindowEventKind {
  FocusGained,
  FocusLost,
  CloseRequested,  // the page decides what happens next
  Destroyed,
  FilesDropped,
  ThemeChanged,
};

struct WindowEvent {
  std::string label;
  WindowEventKind kind;
};

enum class RunEvent {
  Ready,  // the event loop has started (after setup)
  Exit,   // the last window is gone; the loop is about to end
};

// An answer object whose one big string travels beside its JSON instead of inside it: `json` is
// the object's compact JSON with null at its top-level key `key`, and `text` (valid UTF-8) is
// what belongs there. The page receives the same object either way, keys in their order.
struct TextAnswer {
  std::string json;
  std::string key;
  std::string text;
};

// Answers one bridge request, once, from any thread: copies share the request, and only the
// first answer counts. When every copy is gone unanswered, the page receives a rejection.
class Responder {
 public:
  // deliver(accepted, json_text): accepted is true for an answer, false for a rejection; the
  // text is the value's compact JSON as the page receives it.
  using Deliver = std::function<void(bool accepted, std::string json_text)>;
  // Carries a TextAnswer with its text kept apart; without it the text is put back in the JSON.
  using DeliverText = std::function<void(TextAnswer answer)>;
  explicit Responder(Deliver deliver, DeliverText deliver_text = nullptr);

  void resolve(Json answer) const;
  void reject(Json rejection) const;
  // The same with the value's JSON text made already: a big answer is serialised where it was
  // produced (on the pool), never again here.
  void resolve_json(std::string json_text) const;
  void reject_json(std::string json_text) const;
  // An answer made on the pool with its big text never written into JSON.
  void resolve_with_text(TextAnswer answer) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// A string argument the page sent apart from its request's JSON, where its key holds null: its
// bytes as they arrived (UTF-8 as the page's extension made them, not checked again), never
// copied on the way to the command.
struct HeldText {
  std::string key;
  base::SharedText text;
};

// One request of a page for one of the program's own commands.
struct CommandRequest {
  std::string window;            // label of the calling window
  std::string command;           // the name as the page sent it
  Json args;                     // the page's argument object
  std::vector<HeldText> held{};  // its strings sent apart
};

// Every member may be called from any thread unless it says otherwise. Whatever touches a
// window is carried out on the main thread; calls from another thread wait for it there.
class Shell {
 public:
  virtual ~Shell() = default;

  // Runs task on the main thread after the work already queued. False when the loop is gone.
  virtual bool post(std::function<void()> task) = 0;

  // Builds a window and its web view and waits for the outcome. The window is shown when built.
  virtual Status build_window(const WindowSettings& settings) = 0;

  // Labels of the open windows, in opening order.
  virtual std::vector<std::string> windows() = 0;

  // Sends event with payload to the page of one window / of every open window.
  virtual Status emit(const std::string& label, const std::string& event, const Json& payload) = 0;
  virtual void emit_all(const std::string& event, const Json& payload) = 0;

  // Window requests; each fails when label names no open window.
  virtual Status restore(const std::string& label) = 0;  // un-minimise; nothing when not minimised
  virtual Status show(const std::string& label) = 0;
  virtual Status focus(const std::string& label) = 0;  // bring to the front and give the focus

  // Starts printing the window's page. Returns once the request is taken: the print dialog
  // opens after the current bridge answer has gone out.
  virtual Status print(const std::string& label) = 0;

  // The desktop's own colour scheme (not the one the program gives its windows); nothing when
  // the desktop does not tell.
  virtual std::optional<Theme> system_theme() { return std::nullopt; }
};

struct Handlers {
  // Called once on the main thread when the loop has started, before any window exists.
  // A failure ends the process: "KeluText : <error>" on standard error, status 1.
  std::function<Status(Shell&)> setup;
  // Main thread, for every window event.
  std::function<void(Shell&, const WindowEvent&)> window_event;
  // Main thread; Exit comes once, after the last window is destroyed.
  std::function<void(Shell&, RunEvent)> run_event;
  // Main thread, for every command the page sends that is not a shell operation; the handler
  // answers through the responder, now or later from any thread.
  std::function<void(Shell&, CommandRequest, Responder)> command;
};

// The shell that runs the event loop. run returns the process's exit status once the loop has
// ended (0 after the last window); the caller should then end the process at once.
class DesktopShell : public Shell {
 public:
  virtual int run(Handlers handlers) = 0;  // main thread, once
};

struct BuildOutcome {
  std::unique_ptr<DesktopShell> shell;  // null on failure
  std::string error;                    // the shell's error text on failure
};

// Initialises the toolkit and the page origin on the calling thread, which becomes the main
// thread. Fails when no display can be opened. Defined in native/shell/gtk.
BuildOutcome build_desktop_shell();

// The desktop shell is a module of its own (only the running instance loads the toolkit): this
// C function of it fills *outcome as build_desktop_shell answers.
inline constexpr const char* desktop_shell_entry = "kelu_build_desktop_shell";
using DesktopShellEntry = void (*)(BuildOutcome* outcome);

}  // namespace kelu::shell
