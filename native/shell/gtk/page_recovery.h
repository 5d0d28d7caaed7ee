#pragma once

// What a window does when its web process dies: the page is gone with whatever it held, and
// the window must neither look alive while dead nor lose the person's work without a word.

#include <gtk/gtk.h>

#include <deque>
#include <string>
#include <utility>

namespace kelu::shell::gtk {

struct PageWindow;

// Tells the person, in a message attached to the window, that its page stopped and that its
// unsaved changes could not be kept, and loads the page again, so that the window works again
// with a blank document. A page that keeps dying is not loaded over and over: after a few
// deaths in a short time it stays dead, the message says so, and the window may be closed.
class PageRecovery {
 public:
  explicit PageRecovery(std::string page_uri) : page_uri_(std::move(page_uri)) {}
  ~PageRecovery();
  PageRecovery(const PageRecovery&) = delete;
  PageRecovery& operator=(const PageRecovery&) = delete;

  // The address the window's page is loaded from.
  const std::string& page_uri() const { return page_uri_; }
  // The window's web process has ended.
  void page_died(PageWindow& window);

 private:
  void show_notice(PageWindow& window, bool loaded_again);

  std::string page_uri_;
  std::deque<gint64> deaths_;  // monotonic times of the recent deaths, oldest first
  GtkWidget* notice_ = nullptr;
};

}  // namespace kelu::shell::gtk
